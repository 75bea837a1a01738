/*
 * Adds the window side to the fixtures of TestHome and offers helpers that drive widgets in a
 * test. Loading a test program that includes the header installs two hooks: one turns on scripted
 * message boxes once per process, the other closes windows, drops the session and clears the
 * scripts whenever a fixture starts or ends. The helpers need a running QApplication, and
 * installLayout also a fixture, since it copies into the current program folder.
 */
#include "support/TestWindows.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QProcess>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "reports/Report.h"
#include "shell/WindowRegistry.h"

namespace testing {

bool installWindowSupport()
{
    // The static makes the hooks go in once, however often the function is called.
    static const bool installed = [] {
        setFixtureHooks({[] { cc::msg::script::enable(); },
                         [] {
                             // Windows go first, so that a box asked for while one closes still
                             // meets the scripts, which are cleared afterwards.
                             closeAllWindows();
                             // No login context outlives its fixture's database.
                             cc::windows().setSession({});
                             cc::msg::script::clear();
                             // A box asked for inside a transaction fails the test.
                             const QList<cc::msg::script::Shown> refused = cc::msg::script::takeRefused();
                             if (!refused.isEmpty())
                                 QTest::qFail(qPrintable(QStringLiteral("box asked for inside a transaction: ") +
                                                         refused.first().text),
                                              __FILE__, __LINE__);
                         }});
        return true;
    }();
    return installed;
}

// qFail only records the failure and returns; the exception is what leaves the test function, and
// it keeps the promise of noreturn to child(), which would otherwise hand back a null pointer.
void failMissingChild(const QWidget* window, const char* type, const QString& name)
{
    const QString where = window ? QString::fromUtf8(window->metaObject()->className()) : QStringLiteral("no window");
    const QString text =
        QStringLiteral("%1 has no %2 named %3").arg(where, QString::fromUtf8(type), name);
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    // The test cannot go on without the control.
    throw std::runtime_error(text.toStdString());
}

void focusIn(QWidget* control)
{
    // sendEvent delivers at once, so the event may live on the stack and the control has handled
    // it on return.
    QFocusEvent e(QEvent::FocusIn);
    QApplication::sendEvent(control, &e);
}

// A width or height of 0 gives a null image that cannot be saved, and so empty bytes.
QByteArray pictureBytes(int w, int h, const QColor& colour, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

QString unzipped(const QString& file, const QString& member)
{
    QProcess p;
    // With -p unzip writes just the member's content to standard output, without file names around
    // it.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
        // Deleting at once could destroy a window that is still to come in the list, as the child
        // of an earlier one. A window that refuses to close is deleted all the same.
        w->deleteLater();
    }
    // Deferred deletions normally wait for the event loop, which a test function does not return
    // to here; this carries them out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool programGoesOnAfter(const std::function<void()>& step)
{
    // Tells the timer's exit from an ordinary quit, which returns 0: if step makes the program
    // quit, exec ends before the 300 ms are up and the result is false.
    constexpr int StillRunning = 42;
    QTimer::singleShot(0, qApp, step);
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(StillRunning); });
    return QCoreApplication::exec() == StillRunning;
}

bool installLayout(const QString& file)
{
    QDir dir(QCoreApplication::applicationDirPath());
    // Climbs from the test binary's folder until a parent holds the layout. At the root cdUp fails
    // and ends the loop, and the copy below then returns false.
    while (!dir.exists(QStringLiteral("CReport/") + file) && dir.cdUp()) {
    }
    QDir().mkpath(cc::programPath(QStringLiteral("CReport")));
    // QFile::copy does not overwrite, so an earlier copy has to go first; that there may be none
    // does not matter.
    QFile::remove(cc::report::layoutPath(file));
    return QFile::copy(dir.filePath(QStringLiteral("CReport/") + file), cc::report::layoutPath(file));
}

}  // namespace testing
