// The stock view: the filter on code or name, the totals summed as numbers
// over the listed items (a missing quantity used counts as 0), and the main
// window's shortcut toolbar switched at opening and again at closing.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "datacontrols/TypingPause.h"
#include "datacontrols/DataGrid.h"
#include "shell/MainFrm.h"
#include "core/SharedState.h"
#include "masterdata/FrmSskc.h"
#include "masterdata/RegisterWindows.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

// Each test starts from its own TestHome and reads the window through object names: the search
// box, the grid's row count, the two total labels and the toolbar actions.
class TestFrmSskc : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    void totalsFollowTheFilter_data()
    {
        // typed is a sequence of texts entered one after another. The totals are compared as label
        // text, so their number format is checked too.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("inStock");
        QTest::addColumn<QString>("used");
        // 10 + 20 + 30.5 gives 60.5, and 1 + nothing + 3 gives 4.
        QTest::newRow("opening") << QStringList{} << 3 << "60.5" << "4";
        // ab is the code of the first item and stands inside the name 猫ab垫 of the second, so both
        // are listed: 10 + 20 in stock, 1 + nothing used.
        QTest::newRow("code or name") << QStringList{"ab"} << 2 << "30" << "1";
        // With no item listed both labels become empty; they do not show 0.
        QTest::newRow("no match") << QStringList{"zz"} << 0 << "" << "";
        QTest::newRow("search deleted") << QStringList{"ab", ""} << 3 << "60.5" << "4";
    }
    void totalsFollowTheFilter()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, listed);
        QFETCH(QString, inStock);
        QFETCH(QString, used);
        TestHome home;
        const QString insert = QStringLiteral("INSERT INTO 库存表 (代号, 品名, 现存数量, 已用数量) VALUES (?, ?, ?, ?)");
        home.db().exec(insert, {QStringLiteral("ab"), QStringLiteral("狗窝"), 10, 1});
        // Stock production creates items without a quantity used.
        home.db().exec(insert, {QStringLiteral("cd"), QStringLiteral("猫ab垫"), 20, QVariant(QMetaType(QMetaType::Double))});
        home.db().exec(insert, {QStringLiteral("ef"), QStringLiteral("猫抓板"), 30.5, 3});
        FrmSskc w(home.session());
        QCOMPARE(w.windowTitle(), QStringLiteral("Form2"));
        for (const QString& t : typed)
            w.findChild<QLineEdit*>(QStringLiteral("Txtpm"))->setText(t);
        // Ends the typing pause at once instead of waiting for it. It runs after the loop, so with
        // ab followed by an empty text it is the empty text that decides the list.
        TypingPause::flushAll();
        QCOMPARE(w.findChild<DataGrid*>(QStringLiteral("DGSP"))->model()->rowCount(), listed);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabXc"))->text(), inStock);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabYy"))->text(), used);
    }

    // An empty table at opening leaves the labels with their captions, unlike a search without a
    // match, which empties them.
    void emptyStockKeepsTheFirstCaptionsAndOnlyReads()
    {
        TestHome home;
        FrmSskc w(home.session());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabXc"))->text(), QStringLiteral("数量："));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabYy"))->text(), QStringLiteral("金额："));
        // An action's visibility is its own setting and does not depend on the window being shown,
        // so this holds although w is never shown.
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("Toolbar1_4"))->isVisible());
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("Toolbar1_5"))->isVisible());
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("Toolbar1_6"))->isEnabled());
        QVERIFY(!w.findChild<DataGrid*>(QStringLiteral("DGSP"))->isEditable());
    }

    void switchesTheShortcutToolbar()
    {
        TestHome home;
        home.addUser(QStringLiteral("u1"), QStringLiteral("库管"), QStringLiteral("pw"));
        QVERIFY(MainFrm::showMain(home.session(QStringLiteral("u1"), QStringLiteral("库管"))));
        masterdata::registerMasterdataWindows();
        // Switched off first, so that finding it on below can only come from opening the stock
        // view.
        MainFrm::setToolbar2Visible(false);
        // QPointer turns null when the window is destroyed, which lets the test see the deletion
        // without touching freed memory.
        QPointer<QWidget> w = windows().open(QStringLiteral("FrmSskc"));
        QVERIFY(qobject_cast<FrmSskc*>(w));
        QVERIFY(MainFrm::toolbar2Visible());
        QVERIFY(w->close());
        // No event loop runs here to carry out a deferred delete, so it is delivered by hand. The
        // pointer check and the toolbar check below rely on the window being gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(!MainFrm::toolbar2Visible());
    }
};

QTEST_MAIN(TestFrmSskc)
#include "tst_frmsskc.moc"
