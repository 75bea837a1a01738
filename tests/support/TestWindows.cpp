#include "support/TestWindows.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "datacontrols/MessageBox.h"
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

}  // namespace testing
