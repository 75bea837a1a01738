#include "vouchers/FrmJz.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"
#include "vouchers/CashJournalStore.h"

using namespace cc;

namespace {
num::Money typed(const QLineEdit* box) { return num::Money::fromTyped(box->text()); }
}  // namespace

FrmJz::FrmJz(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmJz"));
    setWindowTitle(QStringLiteral("现金日记帐"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* title = new QLabel(QStringLiteral("现金账目登记"), this);
    title->setFont(ui::font(QStringLiteral("宋体"), 18, true));
    ui::place(title, 2500, 120, 3000, 500);

    // A caption, its box and, for an amount, "元" after the box.
    auto box = [this](const char* name, const QString& label, int left, int top, int width = 1800,
                      const QString& unit = {}) {
        auto* l = new QLabel(label, this);
        ui::place(l, left, top + 40, 1000, 270);
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        ui::place(t, left + 1000, top, width, 300);
        t->installEventFilter(this);
        if (!unit.isEmpty())
            ui::labelAfter(t, unit);
        return t;
    };
    const QString yuan = QStringLiteral("元");
    TxtRq = box("TxtRq", QStringLiteral("日    期："), 300, 800);
    TxtRq->setReadOnly(true);
    TxtRq->setFrame(false);
    TxtRq->setText(MonthView::dateText(clock::today()));
    CmdRq = new QPushButton(QStringLiteral("..."), this);
    CmdRq->setObjectName(QStringLiteral("CmdRq"));
    ui::place(CmdRq, 3150, 800, 350, 300);
    TxtSr = box("TxtSr", QStringLiteral("收    入："), 4000, 800, 1800, yuan);
    TxtZy = box("TxtZy", QStringLiteral("摘    要："), 300, 1300, 5800);
    ui::place(TxtZy, 1300, 1300, 5800, 900);
    TxtCl = box("TxtCl", QStringLiteral("材 料 费："), 300, 2400, 1800, yuan);
    TxtJg = box("TxtJg", QStringLiteral("加 工 费："), 4000, 2400, 1800, yuan);
    TxtGz = box("TxtGz", QStringLiteral("员工工资："), 300, 2900, 1800, yuan);
    TxtGl = box("TxtGl", QStringLiteral("管理费用："), 4000, 2900, 1800, yuan);
    TxtSj = box("TxtSj", QStringLiteral("税    金："), 300, 3400, 1800, yuan);
    TxtYhp = box("TxtYhp", QStringLiteral("易 耗 品："), 4000, 3400, 1800, yuan);
    TxtCl->setEnabled(false);  // material and processing fees come from payments
    TxtJg->setEnabled(false);
    LabZc = new QLabel(QStringLiteral("今日支出：0元。"), this);
    LabZc->setObjectName(QStringLiteral("LabZc"));
    ui::place(LabZc, 300, 4000, 3500, 270);
    LabYe = new QLabel(this);
    LabYe->setObjectName(QStringLiteral("LabYe"));
    ui::place(LabYe, 4000, 4000, 3500, 270);
    CmdSave = new QPushButton(QStringLiteral("保存[&S]"), this);
    CmdDj = new QPushButton(QStringLiteral("单据打印[&P]"), this);
    CmdClose = new QPushButton(QStringLiteral("关闭[&C]"), this);
    int left = 1300;
    for (auto [b, name] : {std::pair{CmdSave, "CmdSave"}, std::pair{CmdDj, "CmdDj"}, std::pair{CmdClose, "CmdClose"}}) {
        b->setObjectName(QString::fromLatin1(name));
        ui::place(b, left, 4500, 1400, 400);
        left += 1700;
    }
    connect(CmdSave, &QPushButton::clicked, this, &FrmJz::save);
    connect(CmdDj, &QPushButton::clicked, this, &FrmJz::print);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

    MonthView1 = new MonthView(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->hide();
    connect(CmdRq, &QPushButton::clicked, this, [this] { MonthView1->showAt(TxtRq->geometry().bottomLeft()); });
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { TxtRq->setText(MonthView::dateText(d)); });

    try {
        previous_ = CashJournalStore(db()).balance();
    } catch (const DbError&) {
        previous_ = {};
    }
    Pet_Ye = previous_;
    LabYe->setText(previous_.isZero() ? QStringLiteral("余    额：0元。")
                                      : QStringLiteral("余额：") + previous_.show() + QStringLiteral("元。"));
    setFixedSize(ui::px(7500), ui::px(5300));
}

void FrmJz::js()
{
    // A box whose number does not fit leaves the totals as they were; 保存 refuses it.
    try {
        showTotals();
    } catch (const std::overflow_error&) {
    }
}

// The income and the six expenses as typed; a box whose amount cannot be held throws.
cash::Entry FrmJz::typedAmounts() const
{
    cash::Entry e;
    e.income = typed(TxtSr);
    e.material = typed(TxtCl);
    e.processing = typed(TxtJg);
    e.wages = typed(TxtGz);
    e.administration = typed(TxtGl);
    e.tax = typed(TxtSj);
    e.consumables = typed(TxtYhp);
    return e;
}

void FrmJz::showTotals()
{
    const cash::Entry e = typedAmounts();
    Pet_Zc = cash::dayExpense(e);
    LabZc->setText(QStringLiteral("支出合计：") + QString::number(Pet_Zc) + QStringLiteral("元。"));
    Pet_Ye = previous_ + typed(TxtSr) - num::Money::fromUnits(Pet_Zc * num::Money::Scale);
    LabYe->setText(QStringLiteral("余额：") + Pet_Ye.show() + QStringLiteral("元。"));
}

bool FrmJz::save()
{
    CashJournalStore::Saved saved;
    try {
        cash::Entry e = typedAmounts();
        e.date = MonthView::fromText(TxtRq->text());
        e.summary = TxtZy->text();
        saved = CashJournalStore(db()).append(e);
    } catch (const DbError& err) {
        msg::dbError(this, err);
        return false;
    } catch (const std::overflow_error&) {
        msg::critical(this, num::outOfRangeMessage());
        return false;
    }
    // The balance as stored: it follows whatever other workstations saved.
    previous_ = saved.balance;
    Pet_Ye = saved.balance;
    Pet_Zc = saved.expense;
    LabZc->setText(QStringLiteral("支出合计：") + QString::number(saved.expense) + QStringLiteral("元。"));
    LabYe->setText(QStringLiteral("余额：") + saved.balance.show() + QStringLiteral("元。"));
    for (QLineEdit* b : {TxtSr, TxtZy, TxtCl, TxtJg, TxtGz, TxtGl, TxtSj, TxtYhp})
        b->clear();
    return true;
}

Db FrmJz::db() const
{
    return session_.db;
}

QWidget* FrmJz::print() { return windows().open(QStringLiteral("FrmXjzd")); }

bool FrmJz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == TxtSr) {
            js();
        } else if (watched == TxtCl || watched == TxtJg || watched == TxtGz || watched == TxtGl || watched == TxtSj ||
                   watched == TxtYhp) {
            js();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmJz::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* p = parentWidget())
        move((p->width() - width()) / 2, ui::px(500));
}
