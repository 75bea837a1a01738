// The shared data-form toolbar's button states.
// engine-independent
#include <QtTest>

#include <QAction>

#include "datacontrols/DataFormToolbar.h"

// Takes one toolbar from its first state through adding to stored, and after each change compares
// the enabled flags of six buttons, as one list, with the expected pattern. A trigger on the store
// button must emit its signal exactly once.
class TestDataFormToolbar : public QObject {
    Q_OBJECT

    static QList<bool> enabled(const DataFormToolbar& t)
    {
        QList<bool> out;
        // The order gives each position in the expected lists its meaning: the fifth flag is
        // button 8, on only while adding. Buttons 1 and 3 are null, so they cannot be asked.
        for (int i : {2, 4, 5, 7, 8, 9})
            out << t.button(i)->isEnabled();
        return out;
    }

private slots:
    void statesFollowNewAndStore()
    {
        DataFormToolbar t;
        QVERIFY(!t.button(6)->isVisible());
        QVERIFY(!t.button(1) && !t.button(3));
        QCOMPARE(enabled(t), (QList<bool>{true, true, true, true, false, true}));
        QSignalSpy store(&t, &DataFormToolbar::storeClicked);
        t.enterNewState();
        QVERIFY(t.isAdding());
        QCOMPARE(enabled(t), (QList<bool>{true, false, false, false, true, false}));
        t.button(8)->trigger();
        QCOMPARE(store.count(), 1);
        // The mode is the toolbar's own, not the state of a button a window may switch.
        t.button(8)->setEnabled(false);
        QVERIFY(t.isAdding());
        t.enterStoredState();
        QVERIFY(!t.isAdding());
        QCOMPARE(enabled(t), (QList<bool>{true, true, true, true, false, true}));
        QVERIFY(!t.button(6)->isVisible());
    }
};

QTEST_MAIN(TestDataFormToolbar)
#include "tst_dataformtoolbar.moc"
