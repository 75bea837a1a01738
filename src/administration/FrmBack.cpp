/*
 * Runs the backup and the restore of the configured database from one dialog. A backup is a
 * BackupJob that reports to ended; a restore runs on a thread that calls back into the window
 * through hooks and hands its outcome to restoreFinished. job_ and restoring_ keep a second
 * operation from starting, and a set restoring_ also keeps the dialog open. After a restore that
 * closed the program's connections, the user has to log in again.
 */
#include "administration/FrmBack.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>

#include "administration/BackupStore.h"
#include "core/Clock.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "ui_FrmBack.h"

using namespace cc;

namespace {
const QString Caption = QStringLiteral("提示");
}

FrmBack::FrmBack(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmBack>())
{
    ui->setupUi(this);
    connect(ui->mnuDBbackup, &QPushButton::clicked, this, &FrmBack::backup);
    connect(ui->mnuDBrestore, &QPushButton::clicked, this, &FrmBack::restore);
}

FrmBack::~FrmBack()
{
    // Not reached while a restore runs (the dialog does not close then);
    // at the program's end the thread is waited for.
    if (restoring_)
        restoring_->wait();
}

void FrmBack::closeEvent(QCloseEvent* event)
{
    if (restoring_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmBack::reject()
{
    // Escape comes here without a close event, so it is held back as well while a restore runs.
    if (!restoring_)
        QDialog::reject();
}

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
    // The password alone is not trimmed, since blanks may belong to it.
    const ConnectionSettings dbSettings{s.DbServer.trimmed(), s.DbUser.trimmed(), s.DbPassword, s.DbName.trimmed()};
    QString refusal;
    const QString target = admin::backupFile(dbSettings, &refusal);
    if (target.isEmpty()) {
        // No job has started and the button is still enabled, so ended only shows the refusal and
        // leaves the cursor alone.
        ended(false, refusal);
        return;
    }
    // The job of an earlier attempt, no longer running after the test above; on the first backup
    // this is null and deletes nothing.
    delete job_;
    job_ = new admin::BackupJob(dbSettings, target, this);
    connect(job_, &admin::BackupJob::finished, this, &FrmBack::ended);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The disabled button also tells ended that a wait cursor was set and must be taken back once.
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
    // ok is true only when a job has reported, so job_ is set here.
    QString where = QStringLiteral("数据备份文件存放路径:") + QDir::toNativeSeparators(job_->target());
    if (job_->onServer())
        where += QStringLiteral("\n（该路径在数据库服务器上）");
    msg::box(this, where, msg::Icon::None, msg::Buttons::Ok, Caption);
    emit backupEnded(true);
    close();
}

void FrmBack::restore()
{
    if ((job_ && job_->isRunning()) || restoring_)
        return;
    // It replaces everybody's data, users and rights included.
    if (!session_.isAdministrator()) {
        msg::warn(this, RefusedText);
        return;
    }
    const ConnectionSettings dbSettings = modMain::ConfiguredSettings();
    QString refusal;
    const QString file = admin::backupFile(dbSettings, &refusal);
    if (file.isEmpty()) {
        msg::critical(this, refusal, Caption);
        return;
    }
    const QFileInfo info(file);
    const bool onServer = dbSettings.engine() == Engine::SqlServer;
    // With SQL Server the path is one on the server, where this program cannot look, so a missing
    // file shows itself only when the restore is tried.
    if (!onServer && !info.isFile()) {
        msg::critical(this, QStringLiteral("找不到备份文件：") + QDir::toNativeSeparators(file) +
                                QStringLiteral("\n请先备份，或把备份文件放到这个位置。"),
                      Caption);
        return;
    }
    const QString made = onServer ? QStringLiteral("（文件在数据库服务器上）")
                                  : info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!msg::askDefaultNo(this,
                           QStringLiteral("将用备份文件恢复数据库：\n%1\n备份时间：%2\n\n"
                                          "恢复后，从备份到现在对数据库所做的一切修改都将丢失！\n"
                                          "（恢复前，程序会先把现在的数据另存一份备份。）\n\n确定要恢复吗？")
                               .arg(QDir::toNativeSeparators(file), made),
                           Caption))
        return;

    // The restore runs on a thread of its own; the window shows how far it is.
    ui->mnuDBbackup->setEnabled(false);
    ui->mnuDBrestore->setEnabled(false);
    ui->PrgRestore->setValue(0);
    ui->PrgRestore->setVisible(true);
    ui->LabStage->setVisible(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    admin::RestoreHooks hooks;
    hooks.progress = [this](int percent, const QString& stage) {
        // Called from the restore's thread, this is queued to the window's thread, the only one
        // that may touch the widgets; the restore does not wait for it.
        QMetaObject::invokeMethod(this, [this, percent, stage] {
            ui->PrgRestore->setValue(percent);
            ui->LabStage->setText(stage);
        });
    };
    // The program's connections belong to this (the window's) thread.
    hooks.holdConnections = [this](bool closed) {
        // Blocking, so that the restore goes on only after the connections have really been closed
        // or released. Calling it from the window's own thread would deadlock.
        QMetaObject::invokeMethod(this, [closed] { Db::closeAllForRestore(closed); }, Qt::BlockingQueuedConnection);
    };
    // Shared by the thread, which fills it, and the finished handler, which reads it, so it lives
    // as long as either needs it.
    auto outcome = std::make_shared<admin::RestoreOutcome>();
    const QDateTime now = clock::now();
    restoring_ = QThread::create([dbSettings, file, now, hooks, outcome] {
        *outcome = admin::restoreBackup(dbSettings, file, now, hooks);
    });
    // With this as context the handler runs on the window's thread, after the thread's function
    // has returned and the outcome is complete.
    connect(restoring_, &QThread::finished, this, [this, outcome] {
        restoring_->deleteLater();
        // Cleared before restoreFinished, which may close the dialog; closeEvent would refuse that
        // while restoring_ is set.
        restoring_ = nullptr;
        restoreFinished(*outcome);
    });
    restoring_->start();
}

// Other workstations connected are looked at first, then a failed restore, then success. A failure
// text together with restored is a remark added to the success message.
void FrmBack::restoreFinished(const admin::RestoreOutcome& out)
{
    QApplication::restoreOverrideCursor();
    ui->PrgRestore->setVisible(false);
    ui->LabStage->setVisible(false);
    ui->mnuDBbackup->setEnabled(true);
    ui->mnuDBrestore->setEnabled(true);
    if (!out.others.isEmpty()) {
        msg::critical(this,
                      QStringLiteral("其他工作站正连接着数据库，不能恢复：\n") + out.others.join(QLatin1Char('\n')) +
                          QStringLiteral("\n请让他们先退出本程序，再恢复。数据库未作任何改动。"),
                      Caption);
    } else if (!out.restored) {
        msg::critical(this, QStringLiteral("数据恢复失败！\n") + out.failure, Caption);
    } else {
        QString done = QStringLiteral("数据恢复成功！\n恢复前的数据已备份到：") + QDir::toNativeSeparators(out.preRestoreFile);
        if (!out.failure.isEmpty())
            done += QStringLiteral("\n") + out.failure;
        msg::info(this, done, Caption);
    }
    emit restoreEnded(out.restored);
    // Tests the connections and not the success: a restore that failed after closing them needs
    // the new login too.
    if (!out.connectionsClosed)
        return;
    // The program's connections were closed for the restore, and users and
    // rights may be other ones now: everybody logs in anew.
    msg::info(this, QStringLiteral("用户和权限可能已经改变，请重新登录。"), Caption);
    // true means the login is settled and nothing more is to do here. Otherwise the program quits
    // if it has a main window, and without one only this dialog closes.
    if (cc::logInAgain())
        return;
    if (cc::mainWindow())
        cc::quitProgram();  // a window would not close: the program starts anew
    else
        close();
}
