#include "vouchers/FrmJz.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "datacontrols/FixedChild.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/Ui.h"
#include "ui_FrmJz.h"
#include "shell/WindowRegistry.h"
#include "vouchers/CashJournalStore.h"

using namespace cc;

namespace {
num::Money typed(const QLineEdit* box) { return num::Money::fromTyped(box->text()); }
}  // namespace

FrmJz::FrmJz(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmJz>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui::scrollable(this, *ui);
    // A fixed frame without minimise or maximise, centred in the workspace 500 twips from its top.
    ui::placeAsFixedChild(this, 500);
    TxtRq = ui->TxtRq;
    TxtSr = ui->TxtSr;
    TxtZy = ui->TxtZy;
    TxtCl = ui->TxtCl;  // material and processing fees come from payments
    TxtJg = ui->TxtJg;
    TxtGz = ui->TxtGz;
    TxtGl = ui->TxtGl;
    TxtSj = ui->TxtSj;
    TxtYhp = ui->TxtYhp;
    LabZc = ui->LabZc;
    LabYe = ui->LabYe;
    CmdRq = ui->CmdRq;
    CmdSave = ui->CmdSave;
    CmdDj = ui->CmdDj;
    CmdClose = ui->CmdClose;
    for (QLineEdit* t : {TxtRq, TxtSr, TxtZy, TxtCl, TxtJg, TxtGz, TxtGl, TxtSj, TxtYhp})
        t->installEventFilter(this);
    TxtRq->setText(MonthView::dateText(clock::today()));
    connect(CmdSave, &QPushButton::clicked, this, &FrmJz::save);
    connect(CmdDj, &QPushButton::clicked, this, &FrmJz::print);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The calendar opens over the window below the date box, as a pop-up of its own.
    MonthView1 = new MonthView(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->hide();
    connect(CmdRq, &QPushButton::clicked, this, [this] { MonthView1->showAt(TxtRq->mapTo(this, QPoint(0, TxtRq->height()))); });
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { TxtRq->setText(MonthView::dateText(d)); });

    try {
        previous_ = CashJournalStore(db()).balance();
    } catch (const DbError&) {
        previous_ = {};
    }
    Pet_Ye = previous_;
    LabYe->setText(previous_.isZero() ? QStringLiteral("余    额：0元。")
                                      : QStringLiteral("余额：") + previous_.show() + QStringLiteral("元。"));
}

FrmJz::~FrmJz() = default;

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
