/*
 * Brings the database up to date on a worker thread while a small window shows how far it is.
 * start shows the window and launches the thread, which posts showProgress, showWaiting and
 * finally end back to the window's own thread. The flags waiting_ and ended_ decide whether the
 * window may close, while the atomic cancelled_ tells the worker to stop waiting.
 */
#include "shell/FrmUpgrade.h"

#include <QCloseEvent>
#include <QThread>

#include "core/SchemaUpgrade.h"
#include "datacontrols/Ui.h"
#include "ui_FrmUpgrade.h"

using namespace cc;

namespace {
// How often a start waiting for another instance's upgrade looks again.
constexpr int RetryMs = 1000;
}  // namespace

FrmUpgrade::FrmUpgrade(const ConnectionSettings& settings)
    : QWidget(nullptr), ui(std::make_unique<Ui::FrmUpgrade>()), settings_(settings)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, true);
    ui->PBar1->setRange(0, 0);
    ui->LblStep->setText(QStringLiteral("正在检查数据库版本…"));
    ui->CmdQuit->setEnabled(false);
    connect(ui->CmdQuit, &QPushButton::clicked, this, &QWidget::close);
}

FrmUpgrade::~FrmUpgrade()
{
    // Ends the pause between two tries within about 50 ms. An upgrade already running is waited
    // for, because the thread still uses this object.
    cancelled_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void FrmUpgrade::start()
{
    cc::ui::centre(this);
    show();
    thread_ = QThread::create([this] {
        QString failure;
        try {
            for (;;) {
                const UpgradeOutcome outcome = upgradeDatabase(
                    settings_, QStringLiteral("cc:upgrade"), [this](const UpgradeProgress& p) {
                        // p is copied into the queued call, which runs later on the window's
                        // thread, when the reference may be gone.
                        QMetaObject::invokeMethod(this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
                    });
                if (outcome != UpgradeOutcome::OtherInstanceUpgrading)
                    break;
                QMetaObject::invokeMethod(this, [this] { showWaiting(); }, Qt::QueuedConnection);
                for (int slept = 0; slept < RetryMs && !cancelled_; slept += 50)
                    QThread::msleep(50);
                // Left without posting end, so finished is not emitted once the wait is cancelled.
                if (cancelled_)
                    return;
            }
        } catch (const DbError& e) {
            failure = e.description().trimmed();
        }
        QMetaObject::invokeMethod(this, [this, failure] { end(failure); }, Qt::QueuedConnection);
    });
    thread_->start();
}

void FrmUpgrade::showProgress(const UpgradeProgress& p)
{
    waiting_ = false;
    ui->CmdQuit->setEnabled(false);
    ui->LblTitle->setText(QStringLiteral("数据库正在升级…"));
    ui->PBar1->setRange(0, p.total);
    // The step being made is not counted yet: with done 3 of 5 the bar stands at 2 while the text
    // names item 3.
    ui->PBar1->setValue(p.done == p.total ? p.total : p.done - 1);
    ui->LblStep->setText(p.done == p.total && p.what == QStringLiteral("升级完成")
                             ? p.what
                             : QStringLiteral("第 %1 项，共 %2 项：%3").arg(p.done).arg(p.total).arg(p.what));
}

void FrmUpgrade::showWaiting()
{
    waiting_ = true;
    ui->LblTitle->setText(QStringLiteral("数据库正在升级…"));
    ui->LblStep->setText(QStringLiteral("另一个程序正在升级此数据库，升级完成后自动继续。也可以先退出，稍后再启动。"));
    ui->PBar1->setRange(0, 0);
    ui->CmdQuit->setEnabled(true);
}

void FrmUpgrade::end(const QString& failure)
{
    ended_ = true;
    waiting_ = false;
    if (thread_) {
        thread_->wait();
        delete thread_;
        // Cleared so the destructor does not wait for and delete the thread a second time.
        thread_ = nullptr;
    }
    // The login follows: this window must not end the program as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    hide();
    emit finished(failure);
    deleteLater();
}

void FrmUpgrade::closeEvent(QCloseEvent* event)
{
    // An upgrade step of this instance runs to its end (one transaction each);
    // only the wait for another instance's upgrade can be left.
    if (!ended_ && !waiting_) {
        event->ignore();
        return;
    }
    cancelled_ = true;
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}
