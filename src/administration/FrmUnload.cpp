/*
 * Ends the program, on request after copying a file into the backup folder. backUpAndQuit() quits
 * only when copyBackup() returns an empty text; otherwise it shows the text and the program goes
 * on. The copy is built under a temporary name and renamed at the end.
 */
#include "administration/FrmUnload.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "shell/MainWindow.h"
#include "ui_FrmUnload.h"

using namespace cc;

FrmUnload::FrmUnload(const Session&, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmUnload>())
{
    ui->setupUi(this);
    connect(ui->CmdBackUp, &QPushButton::clicked, this, &FrmUnload::backUpAndQuit);
    connect(ui->CmdEnd, &QPushButton::clicked, this, [] { cc::quitProgram(); });
}

FrmUnload::~FrmUnload() = default;

void FrmUnload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

// Stops at the first step that fails and returns its message. The target is touched by the final
// rename alone, so a failed copy leaves an earlier backup in place, and failures after the
// temporary file was created remove it.
QString FrmUnload::copyBackup()
{
    const QString source = programPath(QStringLiteral("Dsys.ASS"));
    QFile in(source);
    if (!in.exists())
        return QStringLiteral("找不到文件：") + QDir::toNativeSeparators(source);
    // The same Backup folder as the database backup, made when missing.
    const QString target = programPath(QStringLiteral("Backup/dbbackup.DBS"));
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(folder);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：") + QDir::toNativeSeparators(source);
    // The copy is readable by its owner only from its first byte, and takes
    // the target's name only once complete.
    const QString temporary = target + QStringLiteral(".tmp");
    // A leftover of an interrupted run must go first: NewOnly refuses to open a file that exists.
    QFile::remove(temporary);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("无法复制到：") + QDir::toNativeSeparators(temporary);
    // Copies in pieces of 1 MiB (1 << 20 bytes): a file of 2.5 MiB takes three reads. An empty
    // piece before the end means a read error, and a short write counts as failure too. An empty
    // source skips the loop and yields an empty copy.
    bool copied = true;
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // Written data may still sit in the buffer, so an error such as a full disk can show up only
    // at the flush.
    copied = copied && out.flush();
    // Closed before the removal or rename below, which Windows refuses for a file held open like
    // this.
    out.close();
    if (!copied) {
        QFile::remove(temporary);
        return QStringLiteral("无法复制到：") + QDir::toNativeSeparators(temporary);
    }
    std::error_code ec;
    // Replaces an existing target, which QFile::rename would refuse to do. With the error code
    // argument a failure is reported in ec instead of thrown.
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        return QStringLiteral("无法替换：") + QDir::toNativeSeparators(target);
    }
    return {};
}

void FrmUnload::backUpAndQuit()
{
    const QString failure = copyBackup();
    if (!failure.isEmpty()) {
        msg::critical(this, QStringLiteral("备份失败，程序未退出。\n") + failure);
        return;
    }
    cc::quitProgram();
}

void FrmUnload::closeEvent(QCloseEvent* event)
{
    // The base class goes first because it may ignore the event; the test below needs its verdict.
    // spontaneous() is true for events from the window system and false for a close() made in
    // code.
    QDialog::closeEvent(event);
    // The user's click on the close box ends the program too.
    if (event->spontaneous() && event->isAccepted())
        cc::quitProgram();
}
