/*
 * Copies another database into the configured one on a worker thread and reports how it went.
 * copy() checks the typed connection, asks for consent and starts the thread; progress and outcome
 * return to the GUI thread as queued calls, the last of which runs ended(). The flag copying_ is
 * touched on the GUI thread alone and holds back closing while it is set, and the atomic cancel
 * flag carries the wish to stop to the worker. After a successful copy, done() queues a new login.
 */
#include "administration/FrmCopyDb.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "administration/CopyStore.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "shell/MainWindow.h"
#include "ui_FrmCopyDb.h"

using namespace cc;

namespace {
// SQLite has no server to tell the user about, so its file stands for it; other engines are named
// by server and database.
QString named(const ConnectionSettings& s)
{
    return s.engine() == Engine::Sqlite ? QStringLiteral("程序目录中的 %1").arg(s.sqliteFile())
                                        : QStringLiteral("服务器 %1 上的 %2").arg(s.server.trimmed(), s.database.trimmed());
}
}  // namespace

FrmCopyDb::FrmCopyDb(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmCopyDb>())
{
    // At a large scale on a small screen the form scrolls.
    cc::ui::scrollable(this, *ui);
    cc::ui::passwordBox(ui->TxtPassword);
    // The target's name is in the question before the copy and in the tooltip.
    ui->LabTarget->setText(QStringLiteral("复制到当前设置的数据库（“系统初始化设置”中的数据库）。它必须是新建的空数据库；"
                                          "复制一次完成，中途失败或取消则它保持原样。复制后使用源数据库的用户和口令，需重新登录。"));
    ui->LabTarget->setToolTip(named(modMain::ConfiguredSettings()));
    connect(ui->CmdCopy, &QPushButton::clicked, this, &FrmCopyDb::copy);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &FrmCopyDb::cancelOrClose);
}

FrmCopyDb::~FrmCopyDb() = default;

void FrmCopyDb::copy()
{
    // ConnectionSettings is filled by position: server, user, password, database.
    const ConnectionSettings source{ui->TxtServer->text().trimmed(), ui->TxtUser->text().trimmed(),
                                    ui->TxtPassword->text().trimmed(), ui->TxtDataBase->text().trimmed()};
    if (source.server.isEmpty()) {
        msg::warn(this, QStringLiteral("请输入源数据库的服务器名！"));
        ui->TxtServer->setFocus();
        return;
    }
    if (const QString problem = source.problem(); !problem.isEmpty()) {
        msg::warn(this, problem);
        return;
    }
    // Read afresh for each copy and handed to the worker by value, so the database named in the
    // question is the one written to.
    const ConnectionSettings target = modMain::ConfiguredSettings();
    if (!msg::askDefaultNo(this, QStringLiteral("把 %1 的全部数据表复制到 %2 吗？").arg(named(source), named(target))))
        return;
    // Set before the thread starts, so that a close arriving right away already turns into a
    // cancel.
    copying_ = true;
    // A new flag for each run keeps an earlier cancel from stopping this one. The worker holds a
    // share of it, so the pointer given to copyDatabase stays valid even if the dialog is
    // destroyed first.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ui->CmdCopy->setEnabled(false);
    ui->FraSource->setEnabled(false);
    ui->TxtResult->clear();
    ui->LabStep->setText(QStringLiteral("正在复制……"));
    ui->ProgressBar1->setValue(0);
    // Becomes null when the dialog is destroyed. It is tested inside the queued calls, which run
    // on the dialog's own thread, so the dialog cannot vanish between the test and the use.
    QPointer<FrmCopyDb> self(this);
    const auto cancel = cancel_;
    QThread* worker = QThread::create([self, source, target, cancel] {
        // The bar is told at most every tenth of a second: a million rows are
        // two thousand batches, and the window has its own work to do.
        qint64 lastTold = 0;
        QElapsedTimer since;
        since.start();
        const admin::CopyOutcome out = admin::copyDatabase(
            source, target,
            [&](const admin::CopyProgress& p) {
                // A report that completes the rows passes whatever the time, so the bar reaches
                // its end. Before that, reports at 40, 120, 180 and 230 ms give: skipped, told,
                // skipped (60 ms after the last one told), told.
                if (since.elapsed() - lastTold < 100 && p.rowsDone < p.rowsTotal)
                    return;
                lastTold = since.elapsed();
                // Widgets may be touched on the GUI thread only, so the update is posted to the
                // application object, which lives there. The progress is captured by value because
                // the worker moves on meanwhile.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, p] {
                        if (!self)
                            return;
                        self->ui->ProgressBar1->setMaximum(1000);
                        // Counting in thousandths keeps large row counts within the bar's int:
                        // 250000 of 1000000 rows gives 250. With no rows at all the bar is shown
                        // full instead of dividing by zero.
                        self->ui->ProgressBar1->setValue(p.rowsTotal ? int(p.rowsDone * 1000 / p.rowsTotal) : 1000);
                        self->ui->LabStep->setText(QStringLiteral("正在复制数据表“%1”：已复制 %2 / %3 行")
                                                       .arg(p.table)
                                                       .arg(p.rowsDone)
                                                       .arg(p.rowsTotal));
                    },
                    Qt::QueuedConnection);
            },
            cancel.get());
        // Posted to the same receiver as the progress reports and after them, so Qt delivers it
        // last and no late report overwrites what ended() shows.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, out] {
                if (self)
                    self->ended(out.copied, out.cancelled, out.failure, out.comparison(), out.earlierLayout);
            },
            Qt::QueuedConnection);
    });
    // The thread object has no parent; this connection is what frees it, and it is made before
    // start() so that even a very short run is caught.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// Runs on the GUI thread once the worker is done. After a failure or a cancel the source fields
// and the copy button open again for another try; after a success they stay disabled, as the
// target is no longer empty.
void FrmCopyDb::ended(bool copied, bool cancelled, const QString& failure, const QStringList& comparison, bool earlier)
{
    copying_ = false;
    copied_ = copied;
    ui->TxtResult->setPlainText(comparison.join(QLatin1Char('\n')));
    ui->CmdCopy->setEnabled(!copied);
    ui->FraSource->setEnabled(!copied);
    if (!copied) {
        ui->LabStep->setText(cancelled ? QStringLiteral("已取消。") : QStringLiteral("没有复制。"));
        ui->ProgressBar1->setValue(0);
        // Listeners hear of the end before the message box is put up. A cancel was the user's own
        // wish and gets no warning.
        emit copyEnded(false);
        if (!cancelled)
            msg::warn(this, failure);
        return;
    }
    ui->ProgressBar1->setMaximum(1);
    ui->ProgressBar1->setValue(1);
    ui->LabStep->setText(QStringLiteral("复制完成：%1 个数据表，各表的行数和金额合计与源数据库一致（见下表）。").arg(comparison.size()));
    ui->CmdCancel->setText(QStringLiteral("关闭"));
    emit copyEnded(true);
    msg::info(this, QStringLiteral("复制完成，各表的行数和金额合计与源数据库一致。") +
                        (earlier ? QStringLiteral("源数据库是早期程序的数据库，重新登录前将询问是否接管。") : QString()) +
                        QStringLiteral("\n关闭本窗口后请用源数据库的用户重新登录。"));
}

// During a copy this just raises the flag and returns; the dialog stays open until the worker has
// noticed it and ended() has cleared copying_. A copy that completes before noticing still counts
// as copied.
void FrmCopyDb::cancelOrClose()
{
    if (copying_) {
        cancel_->store(true);
        ui->LabStep->setText(QStringLiteral("正在取消……"));
        return;
    }
    reject();
}

void FrmCopyDb::closeEvent(QCloseEvent* event)
{
    // A copy under way is stopped by 取消 first: the window stays until it has ended.
    if (copying_) {
        event->ignore();
        cancelOrClose();
        return;
    }
    QDialog::closeEvent(event);
}

// Closing by button, Esc or close box ends up here through reject(), so a running copy is guarded
// in this place too. The new login is queued with the application object as its context: it starts
// after this call has returned and does not depend on the dialog still existing.
void FrmCopyDb::done(int result)
{
    if (copying_) {
        cancelOrClose();
        return;
    }
    QDialog::done(result);
    // The users are the source's now.
    if (copied_)
        QTimer::singleShot(0, QCoreApplication::instance(), [] { logInAgain(); });
}
