// Layout rules of the main window and the background panel, as functions of
// the window and screen size (engine-independent: no database).
#include <QtTest>

#include "shell/MainLayout.h"

using namespace cc::layout;

class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void mainWindowRule_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("leftPanel");
        QTest::addColumn<QSize>("bk");
        QTest::addColumn<int>("tree");
        QTest::addColumn<int>("panel3");
        // Screen 11520 twips high throughout.
        QTest::newRow("left panel hidden: 300 narrower") << 15360 << 11520 << false << QSize(15060, 9270) << 9570 << 10280;
        QTest::newRow("left panel shown: tree width less") << 15360 << 11520 << true << QSize(12660, 9270) << 9570 << 10280;
    }
    void mainWindowRule()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, leftPanel);
        QFETCH(QSize, bk);
        QFETCH(int, tree);
        QFETCH(int, panel3);
        const auto steps = mainLayout(w, h, 11520, leftPanel, 2400);
        QCOMPARE(steps.backgroundPanel.value(), bk);
        QCOMPARE(steps.treeHeight.value(), tree);
        QCOMPARE(steps.statusPanel3.value(), panel3);
    }

    void negativeSizeEndsTheLayoutSilently()
    {
        // A minimised window: the background panel still fits, the tree does not.
        auto steps = mainLayout(2400, 600, 11520, false, 2400);
        QVERIFY(steps.backgroundPanel.has_value());
        QVERIFY(!steps.treeHeight.has_value());
        QVERIFY(!steps.statusPanel3.has_value());
        steps = mainLayout(100, 600, 11520, false, 2400);
        QVERIFY(!steps.backgroundPanel.has_value());
    }

    void toolbarSwitchMovesBackgroundHeightBothWays()
    {
        const int h = 9270;
        const int shown = backgroundHeightAfterToolbarSwitch(h, true);
        QCOMPARE(shown, h - 800);
        QCOMPARE(backgroundHeightAfterToolbarSwitch(shown, false), h);
    }

    void backgroundPanelCentresPictureAndButtonsBelowIt()
    {
        const QSize picture(9315, 3165), about(1215, 615), lock(1455, 615), quit(1455, 615);
        const auto l = backgroundLayout(15060, 11520, picture, about, lock, quit);
        QCOMPARE(l.picture.top(), 2877);
        QCOMPARE(l.picture.left(), (15060 - 9315) / 2);
        // One button height of space below the picture.
        QCOMPARE(l.about.top(), 2877 + 3165 + 615);
        QCOMPARE(l.lock.top(), l.about.top());
        QCOMPARE(l.quit.top(), l.about.top());
        // 关于 and 锁定系统 end at the picture's right edge, 退出 begins there.
        QCOMPARE(l.lock.left() + l.lock.width(), l.picture.left() + l.picture.width());
        QCOMPARE(l.quit.left(), l.picture.left() + l.picture.width());
        // Odd differences drop the remainder.
        QCOMPARE(backgroundLayout(9316, 3166, picture, about, lock, quit).picture.topLeft(), QPoint(0, -1300));
    }
};

QTEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
