/*
 * Decides before the login whether the configured database must be adopted, and carries the
 * adoption out. offer inspects the database over a brief connection, asks the user and runs the
 * dialog modally. Showing the dialog starts the backup, whose end leads to backedUp and from there
 * to adopt, which works on a thread and reports back through step and adopted. Until finished_ is
 * set the dialog refuses to close; its result, accepted or rejected, becomes the answer of offer.
 */
#include "administration/FrmAdopt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "administration/BackupStore.h"
#include "core/Adoption.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "ui_FrmAdopt.h"

using namespace cc;

namespace {

const QString LookName = QStringLiteral("cc:adopt-look");

// Backup/<DataBaseName>-接管前-<yyyyMMddHHmmss>.BAK beside the backups of 备份.
QString backupBeforeAdoption(const ConnectionSettings& dbSettings, QString* refusal)
{
    // An empty path means that no backup can be made; the reason is then already in refusal for
    // the caller to show.
    const QString usual = admin::backupFile(dbSettings, refusal);
    if (usual.isEmpty())
        return {};
    const QFileInfo f(usual);
    // completeBaseName cuts only the last suffix, so a.b.BAK keeps a.b. The time down to the
    // second keeps a later attempt from taking the name of an earlier backup.
    return f.dir().filePath(f.completeBaseName() + QStringLiteral("-接管前-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".BAK"));
}

}  // namespace

bool FrmAdopt::offer(const ConnectionSettings& dbSettings)
{
    adoption::Findings found;
    try {
        // The Db lives only inside the try block, so it is gone before its connection is closed by
        // name, on success and on failure alike.
        const Db db = Db::openSeparate(dbSettings, LookName, false);
        found = adoption::inspect(db);
    } catch (const DbError&) {
        // The login tries the connection and tells what is wrong with it.
        Db::close(LookName);
        return true;
    }
    Db::close(LookName);
    if (!found.earlier)
        return true;
    QString refusal;
    const QString target = backupBeforeAdoption(dbSettings, &refusal);
    // Without a place for the backup there is no adoption, so the user is not even asked.
    if (target.isEmpty()) {
        msg::warn(nullptr, refusal + QStringLiteral("\n数据库未作任何改动，程序退出。"));
        return false;
    }
    const QString question =
        QStringLiteral("设置的数据库是早期程序的数据库（数据表没有行标识，也没有版本记录）。其中有：\n\n") +
        adoption::foundText(found) +
        QStringLiteral("\n是否由本程序接管这个数据库？\n"
                       "接管前先把整个数据库备份到：\n%1\n"
                       "然后给各表加上本程序需要的行标识、列、索引和数据表，所有的行和数值保持不变，"
                       "各用户的口令照旧可用。接管一次完成，中途失败则数据库保持原样。\n"
                       "选“否”则不作任何改动，程序退出。")
            .arg(QDir::toNativeSeparators(target));
    if (!msg::ask(nullptr, question, QStringLiteral("接管早期数据库"))) {
        msg::info(nullptr, QStringLiteral("数据库未作任何改动。本程序只能使用它建立或接管过的数据库，所以现在退出；"
                                          "要接管时请重新启动本程序并选“是”。"));
        return false;
    }
    // exec starts the work through showEvent and returns once adopted or backedUp has set the
    // result.
    FrmAdopt dialog(dbSettings, target);
    return dialog.exec() == QDialog::Accepted;
}

QString FrmAdopt::summaryOf(const ConnectionSettings& dbSettings) { return adoption::summaryFile(dbSettings); }

FrmAdopt::FrmAdopt(ConnectionSettings dbSettings, QString backupTarget, QWidget* parent)
    : QDialog(parent), dbSettings_(std::move(dbSettings)), backupTarget_(std::move(backupTarget)),
      ui(std::make_unique<Ui::FrmAdopt>())
{
    ui->setupUi(this);
    // Only takes the button away; closing by other ways is stopped in closeEvent and reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    cc::ui::centre(this);
}

FrmAdopt::~FrmAdopt() = default;

void FrmAdopt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for instance after being minimised; the backup must
    // start only the first time.
    if (started_)
        return;
    started_ = true;
    // Started once the window stands, so that it is seen while the engine works.
    QTimer::singleShot(0, this, [this] {
        job_ = new admin::BackupJob(dbSettings_, backupTarget_, this);
        connect(job_, &admin::BackupJob::finished, this, &FrmAdopt::backedUp);
        job_->start();
    });
}

// The work runs to its end: the window is not closed meanwhile.
void FrmAdopt::closeEvent(QCloseEvent* event)
{
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// The Escape key arrives here without a close event, so the same condition is needed again.
void FrmAdopt::reject()
{
    if (finished_)
        QDialog::reject();
}

void FrmAdopt::backedUp(bool ok, const QString& reason)
{
    if (!ok) {
        // Set before the reject below, as the closing is refused while it is false.
        finished_ = true;
        hide();
        msg::warn(nullptr, QStringLiteral("数据库备份失败，没有接管：%1\n数据库未作任何改动，程序退出。").arg(reason));
        QDialog::reject();
        return;
    }
    adopt();
}

// done counts the tables already finished, so the text names the next one: with done 0 and total
// 20 it shows 1/20 while the bar stands at 0. An empty table name marks work that belongs to no
// single table.
void FrmAdopt::step(int done, int total, const QString& table)
{
    ui->ProgressBar1->setMaximum(total);
    ui->ProgressBar1->setValue(done);
    ui->LabStep->setText(table.isEmpty() ? QStringLiteral("正在转换用户口令、建立本程序的数据表……")
                                         : QStringLiteral("正在接管数据表“%1”（%2/%3）……").arg(table).arg(done + 1).arg(total));
}

void FrmAdopt::adopt()
{
    ui->LabStep->setText(QStringLiteral("正在接管数据库……"));
    // The thread gets copies of the settings and texts, so it does not read the dialog's members
    // while working.
    const ConnectionSettings s = dbSettings_;
    const QString summary = adoption::summaryFile(s);
    const QString heading = QStringLiteral("早期数据库接管记录（数据库 %1，接管前的备份 %2）")
                                .arg(s.database.trimmed(), QDir::toNativeSeparators(backupTarget_));
    // Tested inside the calls queued to the application object, that is on the main thread where
    // the dialog lives, so the dialog cannot vanish between the test and the call.
    QPointer<FrmAdopt> self(this);
    // A connection of its own on a thread of its own: the window keeps
    // answering while every table is rewritten.
    QThread* worker = QThread::create([s, summary, heading, self] {
        const QString name = QStringLiteral("cc:adopt-work");
        bool ok = false;
        QString said;
        try {
            // Opened inside the thread because a Qt database connection may only be used by the
            // thread that created it.
            const Db db = Db::openSeparate(s, name, false);
            const adoption::Report report = adoption::adopt(db, [self](int done, int total, const QString& table) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [self, done, total, table] {
                        if (self)
                            self->step(done, total, table);
                    },
                    Qt::QueuedConnection);
            });
            ok = true;
            said = report.text(heading);
        } catch (const DbError& e) {
            said = e.description();
        }
        Db::close(name);
        // Written only after a successful adoption; if the writing fails, the adoption still
        // stands and only the message differs.
        const bool written = ok && adoption::writeSummary(summary, said);
        // Queued to the same receiver as the progress calls, so it arrives after all of them.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, ok, written, summary, said] {
                if (self)
                    self->adopted(ok, ok ? (written ? summary : QString()) : said);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// The text has three meanings: the summary's path after success, empty when the summary could not
// be written, and the reason when ok is false.
void FrmAdopt::adopted(bool ok, const QString& summaryOrReason)
{
    finished_ = true;
    hide();
    if (!ok) {
        msg::warn(nullptr, QStringLiteral("接管没有完成：%1\n数据库保持接管前的样子，程序退出。").arg(summaryOrReason));
        QDialog::reject();
        return;
    }
    msg::info(nullptr, summaryOrReason.isEmpty()
                           ? QStringLiteral("数据库已接管。接管记录未能写入程序目录。")
                           : QStringLiteral("数据库已接管。接管中发现和所做的处理已逐表写入：\n%1")
                                 .arg(QDir::toNativeSeparators(summaryOrReason)));
    accept();
}
