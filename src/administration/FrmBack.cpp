#include "administration/FrmBack.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "administration/BackupStore.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "ui_FrmBack.h"

using namespace cc;

namespace {
const QString Caption = QStringLiteral("提示");
}

FrmBack::FrmBack(const Session&, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmBack>())
{
    ui->setupUi(this);
    connect(ui->mnuDBbackup, &QPushButton::clicked, this, &FrmBack::backup);
}

FrmBack::~FrmBack() = default;

void FrmBack::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

void FrmBack::backup()
{
    if (job_ && job_->isRunning())
        return;
    const auto& s = modMain::DbSettings;
    const ConnSpec spec{s.DbServer.trimmed(), s.DbUser.trimmed(), s.DbPassword, s.DbName.trimmed()};
    QString refusal;
    const QString target = admin::backupFile(spec, &refusal);
    if (target.isEmpty()) {
        ended(false, refusal);
        return;
    }
    delete job_;
    job_ = new admin::BackupJob(spec, target, this);
    connect(job_, &admin::BackupJob::finished, this, &FrmBack::ended);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->mnuDBbackup->setEnabled(false);
    job_->start();
}

void FrmBack::ended(bool ok, const QString& reason)
{
    if (!ui->mnuDBbackup->isEnabled()) {  // a job ran: its wait cursor goes
        QApplication::restoreOverrideCursor();
        ui->mnuDBbackup->setEnabled(true);
    }
    if (!ok) {
        msg::critical(this, QStringLiteral("数据备份失败！请检查数据库是否正在打开！") + QStringLiteral("\n") + reason, Caption);
        emit backupEnded(false);
        return;
    }
    msg::info(this, QStringLiteral("数据备份成功！"), Caption);
    QString where = QStringLiteral("数据备份文件存放路径:") + QDir::toNativeSeparators(job_->target());
    if (job_->onServer())
        where += QStringLiteral("\n（该路径在数据库服务器上）");
    msg::box(this, where, msg::Icon::None, msg::Buttons::Ok, Caption);
    emit backupEnded(true);
    close();
}
