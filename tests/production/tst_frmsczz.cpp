// The production ledger and its entry window driven as a user would: posting
// a line (the entry window opened through the window registry), the
// hand-over, the unit rules, the limit while typing and when the step
// changes, the save's checks, the household picker, storing a household and
// a stock entry (the stock item kept for the next entry), a store that
// fails, the processing details with their reviewer's corrections, the
// ledger's delete, and the ledger opened from the main window.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "production/FrmJgxq.h"
#include "production/FrmScmxz.h"
#include "production/FrmSczz.h"
#include "schema/Rights.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addStepEntry;
using testing::TestHome;
namespace script = cc::msg::script;

// Runs the production windows inside one Qt Test class. A test builds its own TestHome database,
// writes ledger lines with addLine, gives the window registry a session, opens the ledger and
// posts a line, which brings up the entry window. From there box, type and click act for the user,
// and the outcome is read from the database, the widgets and script::texts(), the log of message
// boxes shown. The registry, the scripted answers and the clock are shared by the whole process,
// so a test that changes a registry entry puts it back, and cleanup closes the windows between
// tests.
class TestFrmSczz : public QObject {
    Q_OBJECT

    static QVariant addLine(const Db& db, const QString& no, const QString& item, double qty, const QString& unit,
                            int done = 0)
    {
        // The ledger row is written first because the order row below needs its id. Number and
        // item are stored exactly as given, blanks included.
        const QVariant id = db.insert(QStringLiteral("生产总账"), {{QStringLiteral("单号"), no}, {QStringLiteral("货号"), item},
                                                                  {QStringLiteral("数量"), qty}, {QStringLiteral("单位"), unit},
                                                                  {QStringLiteral("完工"), done}});
        // The order row gets trimmed texts, so ' A1 ' in the ledger goes with 'A1' in the order.
        // The tie between the two is 生产总账id, which stays unique when two lines share number and
        // item, as in deleteKeyTakesTheLinkedOrderLine.
        db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), no.trimmed()}, {QStringLiteral("货号"), item.trimmed()},
                                          {QStringLiteral("生产总账id"), id}});
        // The new ledger row's id, for a caller that needs to address this line later.
        return id;
    }
    static FrmSczz* ledger()
    {
        // The cast turns a window of another class into null, so a test can check the result with
        // QVERIFY before using it.
        auto* w = qobject_cast<FrmSczz*>(windows().open(QStringLiteral("FrmSczz")));
        return w;
    }
    // Looks the box up by object name at any depth below the window. A name that matches nothing
    // gives null, and the callers use the result untested, so the name must exist. The word
    // template is required because the type of w depends on W.
    template <class W>
    static QLineEdit* box(W* w, const char* name) { return w->template findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void type(QLineEdit* b, const QString& text)
    {
        // Focus goes in first because entering or leaving a box can change boxes by itself.
        // Selecting everything makes insert replace the old text, so an empty text clears the box,
        // which saveChecksComeInOrder depends on for its empty values.
        b->setFocus();
        b->selectAll();
        b->insert(text);
    }
    // Toolbar actions are found by number: Toolbar1_ followed by a value such as FrmScmxz::Store.
    // Triggering the action does not click a widget, so any focus change seen afterwards comes
    // from the window's own handling.
    static void click(FrmScmxz* w, int button) { w->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(button))->trigger(); }
    static FrmScmxz* postOnly(FrmSczz* l)
    {
        // Null means that the ledger did not open the entry window. The lookup is by name and
        // would also find a window left open earlier, so the result only tells something about
        // this click because cleanup closes all windows after every test.
        l->findChild<QPushButton*>(QStringLiteral("CmdAdd"))->click();
        return windows().find<FrmScmxz>(QStringLiteral("FrmScmxz"));
    }
    static int count(const Db& db, const char* table)
    {
        // Counts the whole table without a condition, which is enough because each test starts
        // from its own TestHome. The name is passed as UTF-8 and quoted through db.id, as the
        // table names are Chinese.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.id(QString::fromUtf8(table))).toInt();
    }
    static bool storeEnabled(FrmScmxz* w)
    {
        // After a refused or failed store the button has to stay enabled, so that the user can
        // correct the entry and try again; the tests read that here.
        return w->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(FrmScmxz::Store))->isEnabled();
    }
    // The processing details of S1/A1 as a user with or without the review right sees them.
    static FrmJgxq* details(const TestHome& home, const QString& reviewer)
    {
        // An empty reviewer is the user without the review right. The session goes straight to the
        // constructor and not through the registry, so tests that only use this window need no
        // setSession. The window has no parent and may be gone after closing; a test that closes
        // it and looks again holds it in a QPointer.
        Session s = home.session();
        s.user.CurReviewer = reviewer;
        auto* d = new FrmJgxq(QStringLiteral("S1"), QStringLiteral("A1"), s);
        d->show();
        return d;
    }

private slots:
    // Must run before the first test, because the windows are opened by name and the registry
    // knows no names until this call.
    void initTestCase() { registerAllWindows(); }
    // A fixed time makes every run see the same day, whatever the date on the machine.
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup()
    {
        // Qt Test calls cleanup after every test and every data row, also when a failed check has
        // left the test early. So no window of one row is still there for the next, and the time
        // set in init does not outlast it.
        testing::closeAllWindows();
        clock::set({});
    }

    void postingAndHandOver()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // The blanks around item and unit are part of the test. The item box must show ' A1 ' as
        // stored, while the remark 'A1加工' and the packing found under 'A1' show that the value is
        // trimmed where it is used.
        addLine(db, QStringLiteral("S13"), QStringLiteral(" A1 "), 1200.4, QStringLiteral(" PCS "));
        addLine(db, QStringLiteral("S20"), QStringLiteral("B2"), 10, QStringLiteral("PCS"));
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("内包装"), QStringLiteral("OPP")}});
        FrmSczz* l = ledger();
        QVERIFY(l);
        // Two lines listed: nothing happens.
        QVERIFY(!postOnly(l));
        // '13' is contained in S13 but not in S20, so one line remains and can be posted. The
        // typing pause is not flushed here: the button must work on the filtered list even when
        // pressed right after the last key.
        type(box(l, "Txt"), QStringLiteral("13"));
        FrmScmxz* w = postOnly(l);
        QVERIFY(w);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("S13"));
        QCOMPARE(box(w, "TxtHh")->text(), QStringLiteral(" A1 "));
        QCOMPARE(box(w, "TxtDds")->text(), QStringLiteral("1200.4"));
        QCOMPARE(w->findChild<QPlainTextEdit*>(QStringLiteral("TxtBz"))->toPlainText(), QStringLiteral("A1加工"));
        QCOMPARE(box(w, "TxtNbz")->text(), QStringLiteral("OPP"));
        // Application modal: the ledger behind cannot be used while the entry window is open.
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        // 1200.4 × 1.05 = 1260.42 passes, 1261 does not.
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        // The unit was typed before the quantity because the limit is tested while the quantity is
        // typed. PCS is the order's own unit with factor 1, so the typed number is compared as it
        // stands.
        type(box(w, "TxtSl"), QStringLiteral("1260.42"));
        QVERIFY(script::texts().isEmpty());
        type(box(w, "TxtSl"), QStringLiteral("1261"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("加工流程的数量已经超过订单总数的5%，不能再多加工！")});
        // The refusal also empties the box, so a quantity over the limit does not stay there to be
        // stored.
        QCOMPARE(box(w, "TxtSl")->text(), QString());
        // A stored household entry; the ledger is read again on close.
        type(box(w, "TxtJgh"), QStringLiteral("李四"));
        type(box(w, "TxtSl"), QStringLiteral("100"));
        type(box(w, "TxtDj"), QStringLiteral("0.5"));
        click(w, FrmScmxz::Store);
        // The entry carries the order quantity and the packing taken over from the ledger line,
        // beside what was typed. One row exists at this point, so the queries need no condition.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 订单数量 FROM 生产明细账")).toDouble(), 1200.4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 内包装 FROM 生产明细账")).toString(), QStringLiteral("OPP"));
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Toolbar1_7"))->isEnabled());
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Toolbar1_4"))->isEnabled());
        QCOMPARE(w->findChild<DataGrid*>(QStringLiteral("DataGrid2"))->source()->count(), 1);
        // The same household again: No stores nothing.
        click(w, FrmScmxz::New);
        // The quantity alone is typed again; the household is kept from the stored entry, as the
        // question below still names it.
        type(box(w, "TxtSl"), QStringLiteral("5"));
        script::clear();
        click(w, FrmScmxz::Store);
        // The 100PCS in the question is what the household already has stored for this line,
        // without the 5 now typed. The scripted log was cleared before the click, so the list
        // holds this question alone.
        QCOMPARE(script::texts(), QStringList{QStringLiteral("加工户：李四A1已经加工了100PCS，还需要再领加工吗？")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账")).toInt(), 1);

        // The processing details of the line.
        w->findChild<QPushButton*>(QStringLiteral("CmdXq"))->click();
        // The details window is found as a child of the entry window that opened it.
        auto* d = w->findChild<FrmJgxq*>();
        QVERIFY(d);
        // The first row is 1200.4 − 100 = 1100.4. Nothing is stored for packing or the other
        // steps, so their remainder is the full 1200.4.
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("LabXQ"))->text(),
                 QStringLiteral("订单总数1200.4，其中：\n     加工已完成100，剩余1100.4；\n     打包装已完成 0，剩余 1200.4；\n"
                                "     其它流程 0，剩余 1200.4。"));
        // A household text without a match replaces the summary by the notice, so no stale figures
        // stay on screen.
        type(box(d, "TxtName"), QStringLiteral("王"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("LabXQ"))->text(), QStringLiteral("查无相关信息！"));
        // Part of a household's name is enough: 四 is the second character of the stored one, and
        // its entry is listed again.
        type(box(d, "TxtName"), QStringLiteral("四"));
        QCOMPARE(d->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->source()->count(), 1);
        d->close();

        // Written directly to the database while the entry window is still open, so the ledger's
        // list is out of date. The 是 checked below can therefore only come from a new read when
        // the window closes.
        db.exec(QStringLiteral("UPDATE 生产总账 SET 完工 = 1"));
        w->close();
        // Closed: the ledger read its list again and shows the line finished.
        QCOMPARE(l->findChild<DataGrid*>(QStringLiteral("DataGrid3"))->text(0, QStringLiteral("完工")), QStringLiteral("是"));
    }

    // The number box finds the lines whose number contains the text as typed
    // (wildcards are characters), the item box those of exactly that item;
    // only the final text of a run of keystrokes is listed.
    void filtersTakeTextAsTyped_data()
    {
        // number and item are the final texts of the two boxes, and an empty one is left
        // untouched. listed holds the expected numbers in list order, since the lists are compared
        // with their order.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("number part") << "13" << "" << QStringList{"S13", "S130"};
        QTest::newRow("chinese") << "样单" << "" << QStringList{"样单1", "样单_2"};
        // As a LIKE wildcard the underscore would match any character and list all five lines; as
        // text it occurs in 样单_2 alone.
        QTest::newRow("underscore") << "_" << "" << QStringList{"样单_2"};
        QTest::newRow("percent") << "%" << "" << QStringList{"A%B"};
        // 样单_2 has item A12, so it would appear here if the item box searched for a part instead
        // of the whole item.
        QTest::newRow("item equals") << "" << "A1" << QStringList{"S13", "样单1"};
        // Both filters apply together: S leaves S13 and S130, and item B2 keeps only S130.
        QTest::newRow("number then item") << "S" << "B2" << QStringList{"S130"};
        QTest::newRow("nothing") << "丙" << "" << QStringList{};
        // Three characters and more come through the number's trigram index.
        QTest::newRow("three, underscore") << "单_2" << "" << QStringList{"样单_2"};
        QTest::newRow("three, percent") << "A%B" << "" << QStringList{"A%B"};
        QTest::newRow("three, number part") << "S13" << "" << QStringList{"S13", "S130"};
        // As a pattern S_3 would match S13. As text it occurs in none of the numbers, so the list
        // is empty.
        QTest::newRow("three, wildcard is no wildcard") << "S_3" << "" << QStringList{};
    }
    void filtersTakeTextAsTyped()
    {
        QFETCH(QString, number);
        QFETCH(QString, item);
        QFETCH(QStringList, listed);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // The same five lines for every data row; their insertion order is the order the expected
        // lists use.
        addLine(db, QStringLiteral("S13"), QStringLiteral("A1"), 1, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("S130"), QStringLiteral("B2"), 1, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("样单1"), QStringLiteral("A1"), 1, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("样单_2"), QStringLiteral("A12"), 1, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("A%B"), QStringLiteral("C3"), 1, QStringLiteral("PCS"));
        FrmSczz* l = ledger();
        // Sets each prefix in turn, as keystrokes do: for S13 the box holds S, then S1, then S13.
        // With an empty text the loop does not run.
        for (int len = 1; len <= number.size(); ++len)
            box(l, "Txt")->setText(number.left(len));
        for (int len = 1; len <= item.size(); ++len)
            box(l, "TxtHh")->setText(item.left(len));
        // Lets the waiting filter run now instead of when its pause ends. Without this the source
        // would still hold the list from before the typing.
        TypingPause::flushAll();
        RecordSource* src = l->findChild<DataGrid*>(QStringLiteral("DataGrid3"))->source();
        QStringList shown;
        // Rows are read by index up to count(), so the comparison covers the complete list and
        // would also show a line too many.
        for (int r = 0; r < src->count(); ++r)
            shown << src->value(r, QStringLiteral("单号")).toString();
        QCOMPARE(shown, listed);
    }

    // A ledger longer than a page: "▶|" shows the last line, and the last
    // page read from the end holds the lines the start reads there.
    void longLedgerToItsLastPage()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // One transaction around the 250 inserts saves a commit for each of them. The rows are
        // inserted without addLine because listing needs no order rows.
        db.transaction([&] {
            for (int i = 1; i <= 250; ++i)
                db.insert(QStringLiteral("生产总账"), {{QStringLiteral("单号"), QStringLiteral("N%1").arg(i)},
                                                    {QStringLiteral("货号"), QStringLiteral("A1")}});
        });
        FrmSczz* l = ledger();
        RecordSource* src = l->findChild<DataGrid*>(QStringLiteral("DataGrid3"))->source();
        // Jumps to the end before anything has scrolled through the pages between, so the last
        // rows have to be fetched from that side.
        QVERIFY(src->moveLast());
        QCOMPARE(src->value(QStringLiteral("单号")).toString(), QStringLiteral("N250"));
        QCOMPARE(src->count(), 250);
        // Rows count from 0, so row 150 is the 151st line, N151. A last page read backwards and
        // placed in the wrong order or shifted by a row would show up here.
        QCOMPARE(src->value(150, QStringLiteral("单号")).toString(), QStringLiteral("N151"));
        // Filtered by item, the same.
        box(l, "TxtHh")->setText(QStringLiteral("A1"));
        TypingPause::flushAll();
        // All 250 lines have item A1, so the filter changes the query but not the result, and the
        // last line must still be N250.
        QVERIFY(src->moveLast());
        QCOMPARE(src->value(QStringLiteral("单号")).toString(), QStringLiteral("N250"));
    }

    void finishedLinesAreRefused()
    {
        TestHome home;
        windows().setSession(home.session());
        // The final argument sets 完工 to 1, which makes the line finished; the other tests leave it
        // at 0.
        addLine(home.db(), QStringLiteral("S1"), QStringLiteral("A1"), 10, QStringLiteral("PCS"), 1);
        FrmSczz* l = ledger();
        QVERIFY(!postOnly(l));
        // Calls post directly for row 0, past the button, to show that this way in refuses a
        // finished line too.
        QVERIFY(!l->post(0, true));
        // The two texts differ in one character, 在 from the button and 再 from post(0, true). The
        // comparison thus also tells which path gave which message.
        QCOMPARE(script::texts(), (QStringList{QStringLiteral("此单已完工，不能在操作！"), QStringLiteral("此单已完工，不能再操作！")}));
    }

    void unitRules_data()
    {
        // Each row gives a typed unit and what must follow in the factor box and the price box; an
        // empty text means the box stays empty.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("price");
        // A dozen brings its factor 12 without any stored row, and the box stays open for a
        // correction.
        QTest::newRow("dozen") << "打" << "12" << true << "";
        // The order's own unit needs no conversion: the factor is 1 and the box is locked.
        QTest::newRow("order unit") << "PCS" << "1" << false << "";
        // Neither built in nor stored for the item, so the factor is left for the user to type.
        QTest::newRow("other unit") << "箱" << "" << true << "";
        QTest::newRow("default row") << "袋" << "50" << true << "3.5";
    }
    void unitRules()
    {
        QFETCH(QString, unit);
        QFETCH(QString, factor);
        QFETCH(bool, enabled);
        QFETCH(QString, price);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // This default belongs to step 包装 while the entry window starts on 加工, and the 袋 row still
        // expects 50 and 3.5. So a default is found by item and unit even when its step is another
        // one.
        db.insert(QStringLiteral("日常生产信息2"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("生产流程"), QStringLiteral("包装")},
                                                   {QStringLiteral("生产单位"), QStringLiteral("袋")}, {QStringLiteral("单位换算"), 50},
                                                   {QStringLiteral("生产单价"), 3.5}});
        FrmScmxz* w = postOnly(ledger());
        QVERIFY(w);
        // The ledger line is in PCS, so of the four units only PCS is the order's own.
        type(box(w, "TxtDw"), unit);
        QCOMPARE(box(w, "TxtDwhs")->text(), factor);
        QCOMPARE(box(w, "TxtDwhs")->isEnabled(), enabled);
        QCOMPARE(box(w, "TxtDj")->text(), price);
    }

    void stockEntry()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        db.insert(QStringLiteral("库存表"), {{QStringLiteral("代号"), QStringLiteral("HH")}, {QStringLiteral("品名"), QStringLiteral("红盒")},
                                            {QStringLiteral("现存数量"), 30}});
        FrmScmxz* w = postOnly(ledger());
        // The household 库存 turns the window into a stock entry: the stock item box appears and the
        // price box goes. No price is typed below for that reason.
        type(box(w, "TxtJgh"), QStringLiteral("库存"));
        QVERIFY(box(w, "TxtPm")->isVisible() && !box(w, "TxtDj")->isVisible());
        // The item's code narrows the stock list to the row picked next.
        type(box(w, "TxtPm"), QStringLiteral("HH"));
        w->findChild<DataGrid*>(QStringLiteral("DGKC"))->source()->setCurrentRow(0);
        // The signal is emitted directly in place of a mouse double-click, so row 0 has to exist.
        // The box then shows the item's name, no longer the code typed.
        emit w->findChild<DataGrid*>(QStringLiteral("DGKC"))->rowDoubleClicked(0);
        QCOMPARE(box(w, "TxtPm")->text(), QStringLiteral("红盒"));
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        // One more than the 30 in stock is refused, although the order of 1000 would allow it. The
        // same text must not come again for 30, which uses the stock up exactly.
        type(box(w, "TxtSl"), QStringLiteral("31"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("现存数量不够所需！")});
        type(box(w, "TxtSl"), QStringLiteral("30"));
        click(w, FrmScmxz::Store);
        // 30 − 30 = 0: the store takes the quantity off the stock row as well as writing the
        // entry.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账")).toString(), QStringLiteral("库存"));
    }

    void stockItemKeptForTheNextEntry()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // The used quantity starts at 0, so the sum checked at the end comes from the two entries
        // alone.
        db.insert(QStringLiteral("库存表"), {{QStringLiteral("代号"), QStringLiteral("HH")}, {QStringLiteral("品名"), QStringLiteral("红盒")},
                                            {QStringLiteral("现存数量"), 30}, {QStringLiteral("已用数量"), 0}});
        FrmScmxz* w = postOnly(ledger());
        QVERIFY(w);
        // Active, so that focus moves as for a user (entering the stock item box empties it).
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        type(box(w, "TxtJgh"), QStringLiteral("库存"));
        // Typing 库存 moves the focus to the stock item box by itself; the test has not called
        // setFocus on it yet.
        QVERIFY(box(w, "TxtPm")->hasFocus());
        type(box(w, "TxtPm"), QStringLiteral("HH"));
        emit w->findChild<DataGrid*>(QStringLiteral("DGKC"))->rowDoubleClicked(0);
        // Picking the item moves the focus on to the quantity. Returning to the item box would
        // empty it, so the steps below stay away from it.
        QVERIFY(box(w, "TxtSl")->hasFocus());
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("10"));
        click(w, FrmScmxz::Store);
        // Every box keeps its text after "存储", the stock item too.
        QCOMPARE(box(w, "TxtPm")->text(), QStringLiteral("红盒"));
        QCOMPARE(box(w, "TxtJgh")->text(), QStringLiteral("库存"));
        QCOMPARE(box(w, "TxtSl")->text(), QStringLiteral("10"));
        // "新增" and a new quantity store the next entry without picking the item again.
        click(w, FrmScmxz::New);
        // The quantity is what 新增 clears.
        QVERIFY(box(w, "TxtSl")->text().isEmpty());
        script::clear();
        type(box(w, "TxtSl"), QStringLiteral("15"));
        script::answer(msg::Answer::Yes);  // the second entry of the household for the line and step
        click(w, FrmScmxz::Store);
        // If the window kept the item's text but had forgotten which stock row it stands for, this
        // message would appear and nothing would be stored.
        QVERIFY(!script::texts().contains(QStringLiteral("请先输入库存品名！")));
        QCOMPARE(count(db, "生产明细账"), 2);
        // 30 − 10 − 15 = 5 left, and on the line below 0 + 10 + 15 = 25 used. Both entries must
        // have been booked on the same stock row.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 5.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 已用数量 FROM 库存表")).toDouble(), 25.0);
    }

    void entryWindowOpensThroughTheRegistry_data()
    {
        // A right is passed as a QVariant, as the session's rights map holds it: 1 grants, 0
        // switches off.
        QTest::addColumn<QVariant>("right");
        QTest::addColumn<bool>("opens");
        QTest::newRow("granted") << QVariant(1) << true;
        QTest::newRow("switched off") << QVariant(0) << false;
    }
    void entryWindowOpensThroughTheRegistry()
    {
        QFETCH(QVariant, right);
        QFETCH(bool, opens);
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // The entry window under a right of its own, as the registry records it.
        const WindowEntry kept = *windows().entry(QStringLiteral("FrmScmxz"));
        // kept is a copy of the entry, so adding the guarded one under the same name does not
        // change it and it can be put back later.
        WindowEntry guarded = kept;
        guarded.right = QStringLiteral("B1");
        windows().add(QStringLiteral("FrmScmxz"), guarded);
        // The registry's session belongs to the process, so the earlier one is remembered together
        // with the entry.
        const Session before = windows().session();
        Session s = home.session();
        s.rights.insert(QStringLiteral("B1"), right);
        windows().setSession(s);
        FrmSczz* l = ledger();
        QVERIFY(l);
        // Drops anything logged while the ledger opened, so that the check below sees only what
        // posting caused.
        script::clear();
        FrmScmxz* w = postOnly(l);
        // Entry and session go back before the outcome is compared. A failing QCOMPARE returns
        // from the function at once, and later tests would otherwise meet the guarded entry.
        windows().add(QStringLiteral("FrmScmxz"), kept);
        windows().setSession(before);
        // Without the right there is no window and exactly one refusal; with it a window and no
        // message.
        QCOMPARE(w != nullptr, opens);
        QCOMPARE(script::texts(), opens ? QStringList() : QStringList{RefusedText});
        if (opens)
            QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("S1"));
    }

    void deleteKeyTakesTheLinkedOrderLine()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // Two lines with the same number and item, told apart by the quantities 10 and 20.
        // Deleting order rows by number and item would remove both.
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 10, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 20, QStringLiteral("PCS"));
        FrmSczz* l = ledger();
        auto* grid = l->findChild<DataGrid*>(QStringLiteral("DataGrid3"));
        // Row 1 is the second line, the one with quantity 20.
        grid->source()->setCurrentRow(1);
        // The answer has to be waiting before the key is sent, because the question is asked and
        // answered inside keyClick.
        script::answer(msg::Answer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(script::texts(), QStringList{QStringLiteral("确定要删除单号S1中货号为A1的数据吗？")});
        // 10 remains, so the selected line was deleted and not the first.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产总账")).toDouble(), 10.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 1);
        // The order row left over must point to the ledger line left over; the count alone would
        // not reveal that the wrong one was taken.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 生产总账id FROM 订单")), db.scalar(QStringLiteral("SELECT id FROM 生产总账")));
    }
    void saveChecksComeInOrder_data()
    {
        // The rows follow the order of the checks: household, quantity, price, factor. Each names
        // the first check that fails, its one message and the box that gets the focus.
        QTest::addColumn<QString>("household");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // All four boxes are empty here, yet one message is expected: the save stops at its first
        // failing check.
        QTest::newRow("household empty") << "" << "" << "" << "" << "请录入加工户！" << "TxtJgh";
        // In the rows with blanks the other boxes are filled, so the message can only come from
        // the blanks being treated as empty.
        QTest::newRow("household of blanks") << "  " << "10" << "0.5" << "20" << "请录入加工户！" << "TxtJgh";
        QTest::newRow("quantity empty") << "李四" << "" << "" << "" << "请录入数量！" << "TxtSl";
        QTest::newRow("quantity of blanks") << "李四" << "  " << "0.5" << "20" << "请录入数量！" << "TxtSl";
        QTest::newRow("price empty") << "李四" << "10" << "" << "" << "请录入单价！" << "TxtDj";
        QTest::newRow("price of blanks") << "李四" << "10" << " " << "20" << "请录入单价！" << "TxtDj";
        QTest::newRow("factor empty") << "李四" << "10" << "0.5" << "" << "请录入单位换算值！" << "TxtDwhs";
        QTest::newRow("factor of blanks") << "李四" << "10" << "0.5" << "  " << "请录入单位换算值！" << "TxtDwhs";
    }
    void saveChecksComeInOrder()
    {
        QFETCH(QString, household);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        FrmScmxz* w = postOnly(ledger());
        QVERIFY(w);
        type(box(w, "TxtDw"), QStringLiteral("箱"));  // no default: the factor box is empty and open
        // Typed after the unit, because a change of unit sets the factor box itself.
        type(box(w, "TxtDwhs"), factor);
        type(box(w, "TxtJgh"), household);
        type(box(w, "TxtSl"), quantity);
        type(box(w, "TxtDj"), price);
        // Moves the focus to the remark, which no check names, so the focus found afterwards was
        // set by the failed check.
        w->findChild<QPlainTextEdit*>(QStringLiteral("TxtBz"))->setFocus();
        script::clear();
        click(w, FrmScmxz::Store);
        QCOMPARE(script::texts(), QStringList{message});
        QCOMPARE(script::shown().first().icon, msg::Icon::None);
        // focusWidget gives the window's own focus box even when the window is not the active one,
        // which hasFocus would not.
        QCOMPARE(w->focusWidget(), box(w, focus.toLatin1().constData()));
        QCOMPARE(count(db, "生产明细账"), 0);
        // A refused save must not leave the household in the memory table either.
        QCOMPARE(count(db, "日常生产信息"), 0);
        QVERIFY(storeEnabled(w));
    }

    void switchingStepsTestsTheLimitAgain_data()
    {
        // option is the number of the radio button, counted from 1. For 包装 and 其它 the order limit
        // applies, for 附件 and 材料 it does not.
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("refused");
        QTest::newRow("包装") << 2 << true;
        QTest::newRow("其它") << 3 << true;
        QTest::newRow("附件") << 4 << false;
        QTest::newRow("材料") << 5 << false;
    }
    void switchingStepsTestsTheLimitAgain()
    {
        QFETCH(int, option);
        QFETCH(bool, refused);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // Steps counts from 0 and the buttons from 1, so option 2 is Steps[1].
        const QString step = production::Steps[option - 1];
        // The limit is 1000 × 1.05 = 1050. With 600 already stored in the step, 451 more makes
        // 1051, just over it, while 450 would still fit.
        addStepEntry(db, step, 600, {.unit = QStringLiteral("PCS")});
        FrmScmxz* w = postOnly(ledger());
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("451"));  // nothing stored under 加工: accepted
        QVERIFY(script::texts().isEmpty());
        // Nothing is typed after the click, so a message can only come from the change of step
        // testing the quantity already in the box.
        w->findChild<QRadioButton*>(QStringLiteral("Opt%1").arg(option))->click();
        QCOMPARE(w->step(), step);
        if (refused) {
            // The message names the step and the 600 stored there, not the sum with the new
            // quantity.
            QCOMPARE(script::texts(), QStringList{production::secondLimitMessage(step, 600)});
            QCOMPARE(box(w, "TxtSl")->text(), QString());
        } else {
            QVERIFY(script::texts().isEmpty());
            QCOMPARE(box(w, "TxtSl")->text(), QStringLiteral("451"));
        }
        // Back to 加工, where 451 passes.
        script::clear();
        w->findChild<QRadioButton*>(QStringLiteral("Opt1"))->click();
        // Typed again because in the refused rows the box was emptied.
        type(box(w, "TxtSl"), QStringLiteral("451"));
        QVERIFY(script::texts().isEmpty());
        QCOMPARE(box(w, "TxtSl")->text(), QStringLiteral("451"));
    }

    void householdListDoubleClickFillsTheBoxes_data()
    {
        QTest::addColumn<bool>("unitDefault");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("factor");
        // 箱 has no default here, so the price comes from the household's row and the factor stays
        // empty.
        QTest::newRow("the list's price") << false << "2.5" << "";
        QTest::newRow("the unit's default replaces it") << true << "3" << "20";
    }
    void householdListDoubleClickFillsTheBoxes()
    {
        QFETCH(bool, unitDefault);
        QFETCH(QString, price);
        QFETCH(QString, factor);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // Household, unit and remark are stored with blanks around them, and the boxes below must
        // show them trimmed.
        db.insert(QStringLiteral("日常生产信息"), {{QStringLiteral("加工户"), QStringLiteral(" 王五 ")}, {QStringLiteral("货号"), QStringLiteral("A1")},
                                                 {QStringLiteral("单位"), QStringLiteral(" 箱 ")}, {QStringLiteral("单价"), 2.5},
                                                 {QStringLiteral("提成"), 0.3}, {QStringLiteral("备注"), QStringLiteral(" 外发 ")}});
        // The default is stored for step 其它 while the window is on 加工, and it is still expected to
        // apply.
        if (unitDefault)
            db.insert(QStringLiteral("日常生产信息2"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("生产流程"), QStringLiteral("其它")},
                                                       {QStringLiteral("生产单位"), QStringLiteral("箱")}, {QStringLiteral("单位换算"), 20},
                                                       {QStringLiteral("生产单价"), 3}});
        FrmScmxz* w = postOnly(ledger());
        auto* list = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        // With the household box still empty, the list already offers the household stored for
        // this item.
        QCOMPARE(list->source()->count(), 1);
        list->source()->setCurrentRow(0);
        emit list->rowDoubleClicked(0);
        QCOMPARE(box(w, "TxtJgh")->text(), QStringLiteral("王五"));
        // With a unit default the price is 3 and not 2.5: filling in the unit brings its price and
        // factor 20, and these win over the list's price.
        QCOMPARE(box(w, "TxtDj")->text(), price);
        QCOMPARE(box(w, "TxtDw")->text(), QStringLiteral("箱"));
        QCOMPARE(box(w, "TxtDwhs")->text(), factor);
        QCOMPARE(box(w, "TxtTc")->text(), QStringLiteral("0.3"));
        QCOMPARE(w->findChild<QPlainTextEdit*>(QStringLiteral("TxtBz"))->toPlainText(), QStringLiteral("外发"));
        // The quantity is the one box the list cannot fill, so the focus goes there.
        QCOMPARE(w->focusWidget(), box(w, "TxtSl"));
        // An empty list: a double-click changes nothing.
        type(box(w, "TxtJgh"), QStringLiteral("无此户"));
        QCOMPARE(list->source()->count(), 0);
        // Row 0 no longer exists in the empty list, and the handler has to cope with a row that is
        // not there.
        emit list->rowDoubleClicked(0);
        QCOMPARE(box(w, "TxtJgh")->text(), QStringLiteral("无此户"));
    }

    void failedStoreShowsTheErrorAfterwardsAndStoresNothing()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        FrmScmxz* w = postOnly(ledger());
        type(box(w, "TxtJgh"), QStringLiteral("李四"));
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("100"));
        type(box(w, "TxtDj"), QStringLiteral("0.5"));
        // The item-default memory is gone: the store fails after the household memory was written.
        db.exec(QStringLiteral("DROP TABLE 日常生产信息2"));
        // Starts as true so that the check below also fails when no box was shown and the callback
        // never ran.
        bool boxDuringTransaction = true;
        // The callback runs at the moment the box is shown and notes whether the transaction is
        // still open. A box inside it would hold the transaction for as long as the user leaves
        // the message on screen.
        script::answerWith([&](const script::Shown&) {
            boxDuringTransaction = db.inTransaction();
            return msg::Answer::Ok;
        });
        click(w, FrmScmxz::Store);
        QCOMPARE(script::shown().size(), 1);
        QCOMPARE(script::shown().first().icon, msg::Icon::Critical);
        QVERIFY(!boxDuringTransaction);
        QCOMPARE(count(db, "生产明细账"), 0);
        // This row was written before the failing statement, so a count of 0 shows that the whole
        // store was rolled back.
        QCOMPARE(count(db, "日常生产信息"), 0);
        // The window stays as it was: the boxes keep their text and "存储" stays enabled.
        QVERIFY(storeEnabled(w));
        QCOMPARE(box(w, "TxtSl")->text(), QStringLiteral("100"));
        QCOMPARE(box(w, "TxtJgh")->text(), QStringLiteral("李四"));
        QCOMPARE(w->findChild<DataGrid*>(QStringLiteral("DataGrid2"))->source()->count(), 0);
    }

    void reviewerCorrectsDetailsInTheList()
    {
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        addStepEntry(db, QStringLiteral("加工"), 600, {.unit = QStringLiteral("PCS")});
        const QVariant issued =
            addStepEntry(db, QStringLiteral("加工"), 400, {.household = QStringLiteral("王五"), .unit = QStringLiteral("PCS")});
        FrmJgxq* d = details(home, QStringLiteral("审核员"));
        auto* grid = d->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        // The column is looked up by field name, and the index is used again for the second window
        // further down.
        const int household = grid->columnOf(QStringLiteral("加工户"));
        // A cell edited as a user does: the editor opened, text typed, Enter.
        const auto edit = [&](int row, const QString& text) {
            const QModelIndex cell = grid->model()->index(row, household);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            // The editor is a child of the viewport while it is open. Without one the lambda
            // returns false and the caller's QVERIFY fails; QVERIFY itself returns without a value
            // and cannot stand in here.
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            if (!editor)
                return false;
            editor->selectAll();
            editor->insert(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();  // the delegate commits after the key press
            // Qt removes the editor through a deferred delete, which processEvents may leave
            // pending. The next call would then find the old editor instead of its own.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // and the editor goes
            return true;
        };
        // Row 0 is the first entry, which is not on a voucher, so the change is written at once
        // and silently.
        QVERIFY(edit(0, QStringLiteral("赵六")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账 ORDER BY id")).toString(), QStringLiteral("赵六"));
        QVERIFY(script::texts().isEmpty());
        // Issued on a voucher meanwhile at another workstation: the stale-row message, nothing written.
        home.otherWorkstation().exec(QStringLiteral("UPDATE 生产明细账 SET 是否开单 = 1 WHERE id = ?"), {issued});
        // The list still shows the row as it was read, so the editor opens; the conflict is
        // noticed only when the change is written.
        QVERIFY(edit(1, QStringLiteral("孙七")));
        QCOMPARE(script::texts(), QStringList{RecordSource::StaleRowMessage});
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账 WHERE id = ?"), {issued}).toString(), QStringLiteral("王五"));
        d->close();

        // Without the review right the list cannot be changed at all.
        script::clear();
        FrmJgxq* plain = details(home, {});
        auto* list = plain->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        const QModelIndex cell = list->model()->index(0, household);
        // The model itself denies editing, so every way of opening an editor in the grid is
        // closed, as the attempt below confirms.
        QVERIFY(!(list->model()->flags(cell) & Qt::ItemIsEditable));
        list->setCurrentIndex(cell);
        list->edit(cell);
        QVERIFY(!list->viewport()->findChild<QLineEdit*>());
        // Calls the window's edit method directly, past the grid. It has to check the right on its
        // own, and refuses without a message.
        plain->editCell(0, QStringLiteral("加工户"), QStringLiteral("钱八"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账 ORDER BY id")).toString(), QStringLiteral("赵六"));
        QVERIFY(script::texts().isEmpty());
    }

    // The summary's four lines stand whole above the list, and the picture
    // behind them covers the window.
    void detailsSummaryStandsClearOfTheList()
    {
        TestHome home;
        // One entry is enough to fill the summary: 600 of 1000 done in 加工. The order quantity
        // stands in the entry itself, so no ledger line is added.
        home.db().insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("S1")},
                                                         {QStringLiteral("货号"), QStringLiteral("A1")},
                                                         {QStringLiteral("订单数量"), 1000},
                                                         {QStringLiteral("换算合计"), 600},
                                                         {QStringLiteral("生产流程"), QStringLiteral("加工")}});
        FrmJgxq* d = details(home, {});
        // The positions are only meaningful once the window is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        auto* summary = d->findChild<QLabel*>(QStringLiteral("LabXQ"));
        auto* list = d->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        // Three line breaks make four lines.
        QCOMPARE(summary->text().count(QLatin1Char('\n')), 3);
        // A label smaller than its size hint would cut off part of the text.
        QVERIFY(summary->height() >= summary->sizeHint().height() && summary->width() >= summary->sizeHint().width());
        // Both points are mapped to the window, so they can be compared even if the two widgets
        // have different parents.
        QVERIFY(summary->mapTo(d, QPoint(0, summary->height())).y() < list->mapTo(d, QPoint(0, 0)).y());
        // The picture covers the window but for the thin strip of its own surface.
        const QRect picture = d->findChild<QLabel*>(QStringLiteral("Picture1"))->geometry();
        QCOMPARE(picture.topLeft(), QPoint(0, 0));
        // right() of a QRect is its left plus its width minus 1. In a window 400 wide the picture
        // must reach at least x = 395, so it is at most 4 pixels narrower; the height works the
        // same way.
        QVERIFY(picture.right() >= d->width() - 5 && picture.bottom() >= d->height() - 5);
    }

    void detailsCloseOnARightClick_data()
    {
        // target names the place clicked, closes what a right click there must do. The picture and
        // the filter boxes must leave the window open.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("closes");
        QTest::newRow("the list") << "list" << true;
        QTest::newRow("the summary") << "summary" << true;
        QTest::newRow("the strip beside the picture") << "strip" << true;
        QTest::newRow("the picture") << "picture" << false;
        QTest::newRow("a filter box") << "filter" << false;
    }
    void detailsCloseOnARightClick()
    {
        QFETCH(QString, target);
        QFETCH(bool, closes);
        TestHome home;
        addLine(home.db(), QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // A QPointer becomes null if closing deletes the window, where a plain pointer would be
        // left dangling for the final check.
        QPointer<FrmJgxq> d = details(home, {});
        auto* picture = d->findChild<QLabel*>(QStringLiteral("Picture1"));
        // The window itself is the target unless a branch picks a child; the strip case depends on
        // this.
        QWidget* widget = d;
        QPoint at;
        if (target == QStringLiteral("list")) {
            // Mouse events of a scrolling view arrive at its viewport, so the click is sent there.
            widget = d->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->viewport();
            at = widget->rect().center();
        } else if (target == QStringLiteral("summary")) {
            widget = d->findChild<QLabel*>(QStringLiteral("LabXQ"));
            at = widget->rect().center();
        } else if (target == QStringLiteral("strip")) {
            // One pixel right of and below the picture's corner, on the window's own surface. The
            // check after it makes sure the strip exists, as the click would otherwise land
            // outside.
            at = QPoint(picture->geometry().right() + 1, picture->geometry().bottom() + 1);
            QVERIFY(d->rect().contains(at));
        } else if (target == QStringLiteral("filter")) {
            // data() is needed because box deduces its window type from a plain pointer.
            widget = box(d.data(), "TxtName");
            at = widget->rect().center();
        } else {
            // Between the remark filter and the summary: the picture itself.
            widget = picture;
            // The point lies halfway between the filter's right edge and the summary's left edge,
            // at the filter's height. The picture starts at (0, 0), so the window's coordinates
            // serve for it as well.
            const QRect filter = box(d.data(), "Txtjs")->geometry();
            at = QPoint((filter.right() + d->findChild<QLabel*>(QStringLiteral("LabXQ"))->geometry().left()) / 2,
                        filter.center().y());
            // Makes sure no child of the picture lies under the point and would take the click
            // instead.
            QCOMPARE(picture->childAt(at), nullptr);
        }
        QTest::mouseClick(widget, Qt::RightButton, {}, at);
        // Closing may finish only after the event loop has run, so it is awaited. !d is tested
        // first because the window may already be deleted.
        if (closes)
            QTRY_VERIFY(!d || !d->isVisible());
        else
            QVERIFY(d && d->isVisible());
    }

    void ledgerOpensFromTheMainWindow_data()
    {
        QTest::addColumn<bool>("fromButton");
        QTest::newRow("menu item") << false;
        QTest::newRow("button 20") << true;
    }
    void ledgerOpensFromTheMainWindow()
    {
        QFETCH(bool, fromButton);
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        // Every rights code is granted, so that no refusal can stand between the main window and
        // the entry window.
        QVariantMap rights;
        for (const QString& c : schema::allRightsCodes())
            rights.insert(c, 1);
        home.addUser(QStringLiteral("wl"), QStringLiteral("王林"), QStringLiteral("pw"), rights);
        // The toolbar row is stored under the user's name, not the login, and switches on all
        // buttons, number 20 among them.
        QVariantMap tools{{QStringLiteral("使用者"), QStringLiteral("王林")}};
        for (const QString& flag : schema::toolbarFlagColumns())
            tools.insert(flag, 1);
        db.insert(QStringLiteral("自定义工具栏"), tools);
        // setSession is not called in this test; the session reaches the windows by way of the
        // main window.
        MainFrm* main = MainFrm::showMain(home.session(QStringLiteral("wl"), QStringLiteral("王林")));
        QVERIFY(main);
        // Both ways must lead to the same ledger, so all that follows is shared by the two rows.
        if (fromButton)
            main->toolButton(20)->trigger();
        else
            main->menuAction(QStringLiteral("PetWorkZz"))->trigger();
        // find and not the ledger() helper, which would open the window itself and hide a menu
        // item or button that does nothing.
        auto* l = qobject_cast<FrmSczz*>(windows().find(QStringLiteral("FrmSczz")));
        QVERIFY(l);
        QCOMPARE(l->windowTitle(), QStringLiteral("生产总账"));
        // The one line listed is posted into the entry window.
        FrmScmxz* w = postOnly(l);
        QVERIFY(w);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("S1"));
        QCOMPARE(box(w, "TxtDds")->text(), QStringLiteral("1000"));
        // A full entry is stored to show that the session handed on from the main window is enough
        // for writing too.
        type(box(w, "TxtJgh"), QStringLiteral("李四"));
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("100"));
        type(box(w, "TxtDj"), QStringLiteral("0.5"));
        click(w, FrmScmxz::Store);
        QCOMPARE(count(db, "生产明细账"), 1);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFrmSczz)
#include "tst_frmsczz.moc"
