#include "vouchers/FrmKp.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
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
    LabNumber = ui->LabNumber;
    LabKpr = ui->LabKpr;
    CmdOk = ui->CmdOk;
    CmdCancel = ui->CmdCancel;  // no action
    kind_ = billKind == QStringLiteral("生产明细账") ? QStringLiteral("加工单") : QString();
    if (vouchers::named(billKind))
        kind_ = billKind;
    ui->LabTitle->setText(firmName() + QStringLiteral("加工凭证"));
    connect(CmdOk, &QPushButton::clicked, this, &FrmKp::preview);

    LabKpr->setText(session_.user.CurUserName);
    if (const VoucherKind* k = vouchers::named(kind_)) {
        try {
            // The number the preview will take (it takes it as it opens).
            LabNumber->setText(DocumentNumbers::nextToReserve(session_.db, k->numbers()));
        } catch (const DbError&) {
        }
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &FrmKp::preview);
    Timer1->start();
    resize(cc::ui::px(8200), cc::ui::px(4000));
}

FrmKp::~FrmKp() = default;

FrmRpt* FrmKp::preview()
{
    if (done_)
        return nullptr;
    done_ = true;
    Timer1->stop();
    const VoucherKind* k = vouchers::named(kind_);
    QWidget* parent = parentWidget();
    close();
    if (!k)
        return nullptr;  // no kind: nothing to prepare
    const Session& s = session_;
    VoucherStore::Issue issue;
    try {
        issue = VoucherStore(s.db).prepareForParty(*k, party_, s.user.CurUserName, s.user.CurReviewer);
    } catch (const Refused&) {
        return nullptr;
    } catch (const DbError& e) {
        msg::dbError(parent, e);
        return nullptr;
    }
    return vouchers::showPreview(parent, s, issue);
}

void FrmKp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cc::ui::centre(this);
}
