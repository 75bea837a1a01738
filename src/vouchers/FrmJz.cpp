#include "vouchers/FrmJz.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/Clock.h"
#include "datacontrols/FixedChild.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/StoreCall.h"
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
    for (QLineEdit* t :
         {ui->TxtRq, ui->TxtSr, ui->TxtZy, ui->TxtCl, ui->TxtJg, ui->TxtGz, ui->TxtGl, ui->TxtSj, ui->TxtYhp})
        t->installEventFilter(this);
    ui->TxtRq->setText(MonthView::dateText(clock::today()));
    connect(ui->CmdSave, &QPushButton::clicked, this, &FrmJz::save);
    connect(ui->CmdDj, &QPushButton::clicked, this, &FrmJz::print);
    connect(ui->CmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The calendar opens over the window below the date box, as a pop-up of its own.
    calendar_ = new MonthView(this);  // "MonthView1", hidden until asked for
    connect(ui->CmdRq, &QPushButton::clicked, this,
            [this] { calendar_->showAt(ui->TxtRq->mapTo(this, QPoint(0, ui->TxtRq->height()))); });
    connect(calendar_, &MonthView::picked, this,
            [this](const QDate& d) { ui->TxtRq->setText(MonthView::dateText(d)); });

    // The balance the entry starts from; unread, it starts from zero (保存
    // books the stored balance whatever is shown here).
    try {
        previous_ = CashJournalStore(db()).balance();
    } catch (const DbError&) {
        previous_ = {};
    }
    Pet_Ye = previous_;
    ui->LabYe->setText(previous_.isZero() ? QStringLiteral("余    额：0元。")
                                          : QStringLiteral("余额：") + previous_.show() + QStringLiteral("元。"));
}

FrmJz::~FrmJz() = default;

void FrmJz::js()
{
    // A box whose number does not fit or lies beyond the largest amount
    // leaves the totals as they were; 保存 refuses it.
    try {
        showTotals();
    } catch (const std::overflow_error&) {
    } catch (const Refused&) {
    }
}

// The income and the six expenses as typed; a box whose amount cannot be held throws.
cash::Entry FrmJz::typedAmounts() const
{
    cash::Entry e;
    e.income = typed(ui->TxtSr);
    e.material = typed(ui->TxtCl);
    e.processing = typed(ui->TxtJg);
    e.wages = typed(ui->TxtGz);
    e.administration = typed(ui->TxtGl);
    e.tax = typed(ui->TxtSj);
    e.consumables = typed(ui->TxtYhp);
    return e;
}

void FrmJz::showTotals()
{
    const cash::Entry e = cash::booked(typedAmounts());
    Pet_Zc = cash::dayExpense(e);
    ui->LabZc->setText(QStringLiteral("支出合计：") + Pet_Zc.show() + QStringLiteral("元。"));
    Pet_Ye = previous_ + e.income - Pet_Zc;
    ui->LabYe->setText(QStringLiteral("余额：") + Pet_Ye.show() + QStringLiteral("元。"));
}

bool FrmJz::save()
{
    cash::Entry e;
    try {
        e = typedAmounts();
    } catch (const std::overflow_error&) {
        msg::critical(this, num::outOfRangeMessage());
        return false;
    }
    e.date = MonthView::fromText(ui->TxtRq->text());
    e.summary = ui->TxtZy->text();
    const auto saved = cc::ui::attempt(this, [&] { return CashJournalStore(db()).append(e); });
    if (!saved)
        return false;
    // The balance as stored: it follows whatever other workstations saved.
    previous_ = saved->balance;
    Pet_Ye = saved->balance;
    Pet_Zc = saved->expense;
    ui->LabZc->setText(QStringLiteral("支出合计：") + saved->expense.show() + QStringLiteral("元。"));
    ui->LabYe->setText(QStringLiteral("余额：") + saved->balance.show() + QStringLiteral("元。"));
    for (QLineEdit* b : {ui->TxtSr, ui->TxtZy, ui->TxtCl, ui->TxtJg, ui->TxtGz, ui->TxtGl, ui->TxtSj, ui->TxtYhp})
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
    // Leaving the income or an expense box shows the totals again.
    const std::initializer_list<QObject*> amounts{ui->TxtSr, ui->TxtCl, ui->TxtJg, ui->TxtGz,
                                                  ui->TxtGl, ui->TxtSj, ui->TxtYhp};
    if (event->type() == QEvent::FocusOut && std::find(amounts.begin(), amounts.end(), watched) != amounts.end())
        js();
    return QWidget::eventFilter(watched, event);
}
