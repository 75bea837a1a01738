// Wheel paging: one notch with nothing held pages the focused list of the
// window under the wheel; anything else passes on (engine-independent).
#include <QtTest>

#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "datacontrols/WheelPaging.h"

using cc::WheelPaging;

namespace {

// A list that records the keys it receives.
class KeyRecorder : public QWidget {
public:
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    // Keys are kept in order of arrival, so a test can compare the whole sequence and notice a
    // doubled or missing page. Only presses are recorded, not releases.
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// The window owns the list through its layout, so the list pointer is valid only as long as the
// struct lives. Focus is set last, once the list sits in a window already shown.
struct ListWindow {
    QWidget window;
    KeyRecorder* list;
    ListWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        list = new KeyRecorder;
        layout->addWidget(list);
        window.resize(300, 200);
        window.show();
        list->setFocus();
    }
};

// Sends one wheel event to the centre of the widget, with delta as the vertical angle: Qt counts
// 120 for one notch of an ordinary wheel. Processing events afterwards lets keys that were posted,
// not sent directly, arrive before the caller checks them.
void wheel(QWidget* over, int delta, Qt::MouseButtons buttons = Qt::NoButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, modifiers, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(over, &e);
    QCoreApplication::processEvents();
}

}  // namespace

class TestWheelPaging : public QObject {
    Q_OBJECT
private slots:
    // A key of 0 means the wheel is not turned into a page key. Exactly 120 either way counts, so
    // -240 and -60 both give 0.
    void pageKey_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("one notch towards the user") << -120 << 0 << 0 << int(Qt::Key_PageDown);
        QTest::newRow("one notch away") << 120 << 0 << 0 << int(Qt::Key_PageUp);
        QTest::newRow("two notches at once") << -240 << 0 << 0 << 0;
        QTest::newRow("finer step") << -60 << 0 << 0 << 0;
        QTest::newRow("ctrl held") << -120 << 0 << int(Qt::ControlModifier) << 0;
        QTest::newRow("shift held") << 120 << 0 << int(Qt::ShiftModifier) << 0;
        QTest::newRow("left button held") << -120 << int(Qt::LeftButton) << 0 << 0;
        QTest::newRow("middle button held") << 120 << int(Qt::MiddleButton) << 0 << 0;
    }
    void pageKey()
    {
        QFETCH(int, delta);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QCOMPARE(WheelPaging::pageKeyFor(QPoint(0, delta), Qt::MouseButtons(buttons),
                                         Qt::KeyboardModifiers(modifiers)),
                 key);
    }

    // Down then up must record exactly two keys; if the second install doubled the reaction there
    // would be four.
    void oneNotchPagesTheFocusedListOnce()
    {
        ListWindow w;
        WheelPaging::install(&w.window);
        WheelPaging::install(&w.window);  // a repeated install event changes nothing
        wheel(w.list, -120);
        wheel(w.list, 120);
        QCOMPARE(w.list->keys, (QList<int>{Qt::Key_PageDown, Qt::Key_PageUp}));
    }

    void heldKeyOrButtonSendsNothing()
    {
        ListWindow w;
        WheelPaging::install(&w.window);
        wheel(w.list, -120, Qt::NoButton, Qt::ControlModifier);
        wheel(w.list, -120, Qt::RightButton);
        wheel(w.list, -240);
        QVERIFY(w.list->keys.isEmpty());
    }

    void windowWithoutPagingIsLeftAlone()
    {
        ListWindow w;
        wheel(w.list, -120);
        QVERIFY(w.list->keys.isEmpty());
    }

    void twoWindowsPageOnTheirOwn()
    {
        // On the heap so that it can be destroyed halfway through while the second window lives
        // on.
        auto* first = new ListWindow;
        ListWindow second;
        WheelPaging::install(&first->window);
        WheelPaging::install(&second.window);
        wheel(first->list, -120);
        QCOMPARE(first->list->keys, QList<int>{Qt::Key_PageDown});
        QVERIFY(second.list->keys.isEmpty());
        // Closing one window leaves the other's paging working.
        delete first;
        QVERIFY(WheelPaging::isInstalled(&second.window));
        wheel(second.list, 120);
        QCOMPARE(second.list->keys, QList<int>{Qt::Key_PageUp});
    }

    void removedPagingPassesTheWheelOn()
    {
        ListWindow w;
        WheelPaging::install(&w.window);
        WheelPaging::remove(&w.window);
        QVERIFY(!WheelPaging::isInstalled(&w.window));
        wheel(w.list, -120);
        QVERIFY(w.list->keys.isEmpty());
    }

    void realGridMovesOnePage()
    {
        // The wheel goes to the viewport while the grid holds the focus. Plain scrolling would
        // leave the current row at 0, so a row above 1 shows that a page key reached the grid.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new QTableWidget(200, 2);
        layout->addWidget(grid);
        window.resize(300, 300);
        window.show();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        WheelPaging::install(&window);
        wheel(grid->viewport(), -120);
        const int paged = grid->currentRow();
        QVERIFY(paged > 1);
        wheel(grid->viewport(), 120);
        QCOMPARE(grid->currentRow(), 0);
    }
};

QTEST_MAIN(TestWheelPaging)
#include "tst_wheelpaging.moc"
