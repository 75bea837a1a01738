// Every window the program registers opens from the main window on a new
// database, shows its caption, tells the user nothing and closes again.
#include <QtTest>

#include <QPointer>

#include "all/Windows.h"
#include "shell/MainFrm.h"
#include "datacontrols/MessageBox.h"
#include "core/SharedState.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

class TestEveryWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }

    void opensAndCloses_data()
    {
        QTest::addColumn<QString>("target");
        registerAllWindows();
        for (const QString& t : windows().targets())
            QTest::newRow(qPrintable(t)) << t;
    }
    void opensAndCloses()
    {
        QFETCH(QString, target);
        TestHome home;
        QPointer<MainFrm> main =
            MainFrm::showMain(home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"), QStringLiteral("系统管理员")));
        QPointer<QWidget> w = windows().open(target);
        QVERIFY(w);
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QVERIFY(!w->windowTitle().isEmpty());
        QCOMPARE(msg::script::texts(), QStringList());
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(main);
        QVERIFY(MainFrm::toolbar2Visible());  // every window that hid the shortcut buttons showed them again
    }

    // Every target of the registry has its window.
    void everyTargetOpensItsWindow()
    {
        TestHome home;
        QPointer<MainFrm> main =
            MainFrm::showMain(home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"), QStringLiteral("系统管理员")));
        for (const QString& t : windows().targets()) {
            QPointer<QWidget> w = windows().open(t);
            QVERIFY2(w, qPrintable(t));
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
