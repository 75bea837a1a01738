#include "support/TestWindows.h"

#include <QCoreApplication>
#include <QDir>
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
    static const bool installed = [] {
        setFixtureHooks({[] { cc::msg::script::enable(); },
                         [] {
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

void failMissingChild(const QWidget* window, const char* type, const char* name)
{
    const QString where = window ? QString::fromUtf8(window->metaObject()->className()) : QStringLiteral("no window");
    const QString text =
        QStringLiteral("%1 has no %2 named %3").arg(where, QString::fromUtf8(type), QString::fromUtf8(name));
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    // The test cannot go on without the control.
    throw std::runtime_error(text.toStdString());
}

void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool programGoesOnAfter(const std::function<void()>& step)
{
    constexpr int StillRunning = 42;
    QTimer::singleShot(0, qApp, step);
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(StillRunning); });
    return QCoreApplication::exec() == StillRunning;
}

bool installLayout(const QString& file)
{
    QDir dir(QCoreApplication::applicationDirPath());
    while (!dir.exists(QStringLiteral("CReport/") + file) && dir.cdUp()) {
    }
    QDir().mkpath(cc::programPath(QStringLiteral("CReport")));
    QFile::remove(cc::report::layoutPath(file));
    return QFile::copy(dir.filePath(QStringLiteral("CReport/") + file), cc::report::layoutPath(file));
}

}  // namespace testing
