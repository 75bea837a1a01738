#include "vouchers/FrmKp.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmKp.h"
#include "reports/FrmRpt.h"
#include "vouchers/VoucherPrint.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

namespace {
QString firmName()
{
    const QString ini = setupIniPath();
    return PathExists(ini) ? ReadIni(ini, QStringLiteral("CompanyName")) : QString();
}
}  // namespace

FrmKp::FrmKp(const Session& session, const QString& billKind, const QString& party, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmKp>()), session_(session), party_(party.trimmed())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->setupUi(this);
    kind_ = billKind == QStringLiteral("生产明细账") ? QStringLiteral("加工单") : QString();
    if (vouchers::named(billKind))
        kind_ = billKind;
    ui->LabTitle->setText(firmName() + QStringLiteral("加工凭证"));
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmKp::preview);  // CmdCancel has no action

    ui->LabKpr->setText(session_.user.CurUserName);
    if (const VoucherKind* k = vouchers::named(kind_)) {
        // The number the preview will take (it takes it as it opens); shown
        // only as a hint, so a failed read leaves the label empty.
        try {
            ui->LabNumber->setText(DocumentNumbers::nextToReserve(session_.db, k->numbers()));
        } catch (const DbError&) {
        }
    }
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(500);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &FrmKp::preview);
    timer_->start();
}

FrmKp::~FrmKp() = default;

FrmRpt* FrmKp::preview()
{
    if (done_)
        return nullptr;
    done_ = true;
    timer_->stop();
    const VoucherKind* k = vouchers::named(kind_);
    QWidget* parent = parentWidget();
    close();
    if (!k)
        return nullptr;  // no kind: nothing to prepare
    const Session& s = session_;
    const auto issue = cc::ui::attempt(
        parent, [&] { return VoucherStore(s.db).prepareForParty(*k, party_, s.user.CurUserName, s.user.CurReviewer); },
        {}, [](const Refused&) {});  // the party has no line to issue: the splash just closes
    if (!issue)
        return nullptr;
    return vouchers::showPreview(parent, s, *issue);
}

void FrmKp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cc::ui::centre(this);
}
