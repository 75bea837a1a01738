#include "vouchers/FrmKp.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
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
    : QWidget(parent), session_(session), party_(party.trimmed())
{
    setObjectName(QStringLiteral("FrmKp"));
    setWindowTitle(QStringLiteral("加工凭证"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kind_ = billKind == QStringLiteral("生产明细账") ? QStringLiteral("加工单") : QString();
    if (vouchers::named(billKind))
        kind_ = billKind;

    auto* wait = new QLabel(QStringLiteral("正在生成打印预览......"), this);
    ui::place(wait, 2500, 100, 3000, 300);
    auto* title = new QLabel(firmName() + QStringLiteral("加工凭证"), this);
    title->setFont(ui::font(QStringLiteral("宋体"), 16, true));
    ui::place(title, 1500, 500, 6000, 450);
    auto* no = new QLabel(QStringLiteral("№"), this);
    ui::place(no, 6200, 1050, 300, 270);
    LabNumber = new QLabel(QStringLiteral("000001"), this);
    LabNumber->setObjectName(QStringLiteral("LabNumber"));
    ui::place(LabNumber, 6500, 1050, 1500, 270);
    auto* who = new QLabel(QStringLiteral("加工户姓名："), this);
    ui::place(who, 300, 1050, 1300, 270);
    // The signature line: each caption where the form has it, the issuer's
    // name after "开票人：".
    for (const auto& [text, left] : {std::pair{"主管：", 300}, std::pair{"开票人：", 3090}, std::pair{"审核人：", 5790}}) {
        auto* foot = new QLabel(QString::fromUtf8(text), this);
        ui::place(foot, left, 3000, 900, 270);
    }
    LabKpr = new QLabel(this);
    LabKpr->setObjectName(QStringLiteral("LabKpr"));
    ui::place(LabKpr, 4000, 3000, 1500, 270);
    CmdOk = new QPushButton(QStringLiteral("打印预览"), this);
    CmdCancel = new QPushButton(QStringLiteral("取消"), this);  // no action
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    ui::place(CmdOk, 2500, 3400, 1300, 380);
    ui::place(CmdCancel, 4000, 3400, 1300, 380);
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
    setFixedSize(ui::px(8200), ui::px(4000));
}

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
    } catch (const VoucherStore::Refused&) {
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
    ui::centre(this);
}
