/*
 * Takes a full or partial settlement of one voucher's open amount and hands it to the store. The
 * open amount is read before the dialog exists, then kept as the ceiling for whatever is typed.
 * Text flows one way, from the open amount box to the settlement box, whose change handler rejects
 * anything above that ceiling. Confirming passes the amount to the store, which can still refuse
 * it because the voucher may have changed since the read. A successful payment closes the dialog,
 * and closing it with a voucher number set opens the list window.
 */
#include "vouchers/FrmFk.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmFk.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

FrmFk::FrmFk(const Session& session, const QString& number, const QString& party, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmFk>()), session_(session), number_(number.trimmed()), party_(party)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    const VoucherKind* kind = vouchers::ofNumber(number_);
    // A number that matches no kind is handled as a payment, with part payment left enabled.
    receipt_ = kind && !kind->payable;
    // The form reads as a payment; a receipt names its boxes as one.
    if (receipt_) {
        setWindowTitle(QStringLiteral("收款"));
        ui->LabQk->setText(QStringLiteral("应 付 款："));
        ui->LabDk->setText(QStringLiteral("收款金额："));
        ui->Opt1->setText(QStringLiteral("预收订金"));
        ui->Opt2->setText(QStringLiteral("收 全 款"));
    }
    ui->LabDf->setText(party_);
    ui->Opt1->setEnabled(!kind || kind->partAllowed);

    // The amount to settle follows the open amount while full settlement is chosen.
    connect(ui->TxtQk, &QLineEdit::textChanged, ui->TxtDk, &QLineEdit::setText);
    connect(ui->TxtDk, &QLineEdit::textChanged, this, &FrmFk::amountChanged);
    connect(ui->Opt1, &QRadioButton::clicked, this, [this] { fullChosen(false); });
    connect(ui->Opt2, &QRadioButton::clicked, this, [this] { fullChosen(true); });
    connect(ui->CmdOk, &QPushButton::clicked, this, [this] {
        if (settle())
            close();
    });
    connect(ui->CmdCencel, &QPushButton::clicked, this, &QWidget::close);
    ui->TxtDk->installEventFilter(this);

    // setChecked does not emit clicked, so fullChosen has to be called by hand to make the amount
    // box read-only.
    ui->Opt2->setChecked(true);
    fullChosen(true);
}

FrmFk::~FrmFk() = default;

FrmFk* FrmFk::openFor(QWidget* parent, const Session& session, const QString& number, const QString& party)
{
    // The amount read here is the one shown: a read that fails shows its
    // error and opens nothing.
    const auto open = cc::ui::attempt(parent, [&] { return VoucherStore(session.db).openAmount(number); });
    if (!open)
        return nullptr;
    // Two levels of result: the outer one is empty when the read failed, the inner one when the
    // voucher has no open row.
    if (!*open) {
        msg::warn(parent, vouchers::SettledMessage);
        return nullptr;
    }
    auto* w = new FrmFk(session, number, party);
    // open_ must be set before TxtQk, because that text is copied to TxtDk and checked at once.
    // With open_ still zero, an open amount of 500 would be reported as too large and cleared.
    w->open_ = (*open)->amount;
    w->ui->TxtQk->setText(w->open_.show());
    w->setParent(cc::dialogParent(), Qt::Dialog);
    cc::ui::showModal(w);
    return w;
}

void FrmFk::fullChosen(bool full)
{
    if (full) {
        ui->TxtDk->setText(ui->TxtQk->text());
        ui->TxtDk->setReadOnly(true);
        return;
    }
    ui->TxtDk->setReadOnly(false);
    ui->TxtDk->setText(receipt_ ? QStringLiteral("在此输入收款金额") : QStringLiteral("在此输入打款金额"));
    ui->TxtDk->setFocus();
    ui->TxtDk->selectAll();
}

void FrmFk::amountChanged()
{
    num::Money amount;
    try {
        amount = num::Money::fromTyped(ui->TxtDk->text());
    } catch (const std::overflow_error&) {
        // An amount too big to hold is replaced by one unit above the open amount, so it takes the
        // same path as any other excess.
        amount = open_ + num::Money::fromUnits(1);
    }
    if (amount <= open_)
        return;
    msg::critical(this, receipt_ ? vouchers::ReceiptOverMessage : vouchers::PaymentOverMessage, QStringLiteral("错误！"));
    ui->TxtDk->clear();
    ui->TxtDk->setFocus();
}

bool FrmFk::settle()
{
    num::Money amount;
    try {
        // Full settlement uses the stored open_ and does not parse the box.
        amount = ui->Opt2->isChecked() ? open_ : num::Money::fromTyped(ui->TxtDk->text());
    } catch (const std::overflow_error&) {
        msg::critical(this, num::outOfRangeMessage());
        return false;
    }
    const bool paid = cc::ui::attempt(
        this, [&] { VoucherStore(session_.db).pay(number_, amount, party_); }, {},
        [this, amount](const Refused& r) {
            // Above an open amount no greater than the one shown: paid meanwhile
            // on another workstation, as a row that is gone.
            const bool paidMeanwhile =
                (r.text == vouchers::PaymentOverMessage || r.text == vouchers::ReceiptOverMessage) && amount <= open_;
            if (r.text == vouchers::SettledMessage || paidMeanwhile) {
                // Changed elsewhere: back to the list.
                msg::warn(this, vouchers::SettledMessage);
                close();
                return;
            }
            msg::critical(this, cc::ui::refusalText(r));
        });
    if (!paid)
        return false;
    msg::box(this, QStringLiteral("打款成功！"));
    return true;
}

bool FrmFk::eventFilter(QObject* watched, QEvent* event)
{
    // Selecting is put off until the event loop runs again, since the mouse press that gave the
    // focus would otherwise clear the selection.
    if (watched == ui->TxtDk && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->TxtDk, [this] { ui->TxtDk->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void FrmFk::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow())
        cc::ui::centre(this);
}

void FrmFk::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!number_.isEmpty())
        windows().open(QStringLiteral("FrmYsYf"));
}
