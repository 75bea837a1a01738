#include "vouchers/FrmFk.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

FrmFk::FrmFk(const Session& session, const QString& number, const QString& party, QWidget* parent)
    : QWidget(parent), session_(session), number_(number.trimmed()), party_(party)
{
    setObjectName(QStringLiteral("FrmFk"));
    setAttribute(Qt::WA_DeleteOnClose);
    const VoucherKind* kind = vouchers::ofNumber(number_);
    receipt_ = kind && !kind->payable;
    setWindowTitle(receipt_ ? QStringLiteral("收款") : QStringLiteral("付款"));

    Label1 = new QLabel(QStringLiteral("对方单位："), this);
    ui::place(Label1, 240, 240, 1100, 270);
    LabDf = new QLabel(party_, this);
    LabDf->setObjectName(QStringLiteral("LabDf"));
    ui::place(LabDf, 1400, 240, 3000, 270);
    LabQk = new QLabel(receipt_ ? QStringLiteral("应 付 款：") : QStringLiteral("当前欠款："), this);
    LabQk->setObjectName(QStringLiteral("LabQk"));
    ui::place(LabQk, 240, 720, 1100, 270);
    TxtQk = new QLineEdit(this);
    TxtQk->setObjectName(QStringLiteral("TxtQk"));
    TxtQk->setEnabled(false);
    ui::place(TxtQk, 1400, 680, 2000, 330);
    LabDk = new QLabel(receipt_ ? QStringLiteral("收款金额：") : QStringLiteral("打款金额："), this);
    LabDk->setObjectName(QStringLiteral("LabDk"));
    ui::place(LabDk, 240, 1200, 1100, 270);
    TxtDk = new QLineEdit(this);
    TxtDk->setObjectName(QStringLiteral("TxtDk"));
    ui::place(TxtDk, 1400, 1160, 2000, 330);
    Opt1 = new QRadioButton(receipt_ ? QStringLiteral("预收订金") : QStringLiteral("预付订金"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    ui::place(Opt1, 600, 1700, 1300, 330);
    Opt2 = new QRadioButton(receipt_ ? QStringLiteral("收 全 款") : QStringLiteral("付 全 款"), this);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    ui::place(Opt2, 2200, 1700, 1300, 330);
    Opt1->setEnabled(!kind || kind->partAllowed);
    CmdOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    ui::place(CmdOk, 600, 2300, 1200, 420);
    CmdCencel = new QPushButton(QStringLiteral("取消(&C)"), this);
    CmdCencel->setObjectName(QStringLiteral("CmdCencel"));
    ui::place(CmdCencel, 2200, 2300, 1200, 420);

    // The amount to settle follows the open amount while full settlement is chosen.
    connect(TxtQk, &QLineEdit::textChanged, TxtDk, &QLineEdit::setText);
    connect(TxtDk, &QLineEdit::textChanged, this, &FrmFk::amountChanged);
    connect(Opt1, &QRadioButton::clicked, this, [this] { fullChosen(false); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { fullChosen(true); });
    connect(CmdOk, &QPushButton::clicked, this, [this] {
        if (settle())
            close();
    });
    connect(CmdCencel, &QPushButton::clicked, this, &QWidget::close);
    TxtDk->installEventFilter(this);

    Opt2->setChecked(true);
    fullChosen(true);
    setFixedSize(ui::px(4200), ui::px(3100));
}

FrmFk* FrmFk::openFor(QWidget* parent, const Session& session, const QString& number, const QString& party)
{
    std::optional<VoucherStore::Open> open;
    try {
        open = VoucherStore(session.db).openAmount(number);
    } catch (const DbError& e) {
        msg::dbError(parent, e);
        return nullptr;
    }
    if (!open) {
        msg::warn(parent, vouchers::SettledMessage);
        return nullptr;
    }
    // The amount read here is the one shown: a read that fails has shown its
    // error above and opened nothing.
    auto* w = new FrmFk(session, number, party);
    w->open_ = open->amount;
    w->TxtQk->setText(w->open_.show());
    w->setParent(cc::dialogParent(), Qt::Dialog);
    ui::showModal(w);
    return w;
}

void FrmFk::fullChosen(bool full)
{
    if (full) {
        TxtDk->setText(TxtQk->text());
        TxtDk->setReadOnly(true);
        return;
    }
    TxtDk->setReadOnly(false);
    TxtDk->setText(receipt_ ? QStringLiteral("在此输入收款金额") : QStringLiteral("在此输入打款金额"));
    TxtDk->setFocus();
    TxtDk->selectAll();
}

void FrmFk::amountChanged()
{
    num::Money amount;
    try {
        amount = num::Money::fromTyped(TxtDk->text());
    } catch (const std::overflow_error&) {
        amount = open_ + num::Money::fromUnits(1);
    }
    if (amount <= open_)
        return;
    msg::critical(this, receipt_ ? vouchers::ReceiptOverMessage : vouchers::PaymentOverMessage, QStringLiteral("错误！"));
    TxtDk->clear();
    TxtDk->setFocus();
}

bool FrmFk::settle()
{
    num::Money amount;
    try {
        amount = Opt2->isChecked() ? open_ : num::Money::fromTyped(TxtDk->text());
    } catch (const std::overflow_error&) {
        msg::critical(this, num::outOfRangeMessage());
        return false;
    }
    QString refused;
    try {
        VoucherStore(session_.db).pay(number_, amount, party_);
    } catch (const VoucherStore::Refused& r) {
        refused = r.text;
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return false;
    }
    // Above an open amount no greater than the one shown: paid meanwhile on
    // another workstation, as a row that is gone.
    const bool paidMeanwhile =
        (refused == vouchers::PaymentOverMessage || refused == vouchers::ReceiptOverMessage) && amount <= open_;
    if (refused == vouchers::SettledMessage || paidMeanwhile) {
        // Changed elsewhere: back to the list.
        msg::warn(this, vouchers::SettledMessage);
        close();
        return false;
    }
    if (!refused.isEmpty()) {
        msg::critical(this, refused);
        return false;
    }
    msg::box(this, QStringLiteral("打款成功！"));
    return true;
}

bool FrmFk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtDk && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtDk, [this] { TxtDk->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void FrmFk::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow())
        ui::centre(this);
}

void FrmFk::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!number_.isEmpty())
        windows().open(QStringLiteral("FrmYsYf"));
}
