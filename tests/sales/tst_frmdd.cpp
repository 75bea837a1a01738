// The customer order window driven as a user would: typing lines, the repeat
// question, required boxes, computed boxes, and a failed store keeping the line.
#include <QtTest>

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/Clock.h"
#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/TypingPause.h"
#include "core/ProgramFolder.h"
#include "reports/Report.h"
#include "datacontrols/DataGrid.h"
#include "sales/FrmDd.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addPacking;
using testing::TestHome;
namespace script = cc::msg::script;

// Fills the boxes of the customer order window, moves the focus and triggers its toolbar, then
// compares the window with the tables 订单, 生产总账, 应收应付 and 包装明细. A line goes through a fixed cycle:
// action 4 opens the boxes, typeLine() fills them, action 8 stores. Much of the window's work
// happens when a box is left, so the order in which the focus moves is part of the tests. Answers
// to questions have to be queued before the step that raises them.
class TestFrmDd : public QObject {
    Q_OBJECT

    FrmDd* open(const TestHome& home)
    {
        auto* w = new FrmDd(home.session());
        w->show();
        w->activateWindow();
        // The focus checks depend on an active window. Where the platform does not activate it,
        // the test only warns and goes on, so a later focus failure may have its cause here.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("order window not active");
        return w;
    }
    // Gives null for a name the window does not have, and the callers use the result unchecked.
    static QLineEdit* box(FrmDd* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void type(FrmDd* w, const char* name, const QString& text)
    {
        QLineEdit* b = box(w, name);
        b->setFocus();
        // The new text replaces the old because that is selected. An empty text sends no key and
        // would leave the old one standing, so a box is emptied with clear() instead.
        b->selectAll();
        // Keystrokes for what a key sends; Chinese text arrives as one input.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        // A single character outside ASCII sends the whole text through insert(), as with "甲公司" or
        // "桶". Other texts arrive key by key, so the window reacts to each intermediate text.
        if (ascii)
            QTest::keyClicks(b, text);
        else
            b->insert(text);
    }
    static void click(FrmDd* w, int button)
    {
        // The numbers used here are 4 for a new line, 5 for delete, 7 for the query, 8 for store
        // and 9 for print.
        w->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(button))->trigger();
    }
    // Header and a complete line of order A100 for 甲公司.
    static void typeLine(FrmDd* w, const QString& item, const QString& qty, const QString& cartons = QStringLiteral("1"))
    {
        // After the first stored line the window locks order number and customer, and they keep
        // their values; only an open box is filled.
        if (box(w, "TxtDh")->isEnabled()) {
            type(w, "TxtDh", QStringLiteral("A100"));
            type(w, "TxtKhbh", QStringLiteral("Kh0001"));
            type(w, "TxtKhmc", QStringLiteral("甲公司"));
        }
        type(w, "TxtJhdd", QStringLiteral("宁波"));
        type(w, "TxtHh", item);
        type(w, "Txtsl", qty);
        type(w, "Txtdj", QStringLiteral("2"));
        // The carton count is typed only where the window leaves it to the user. With packing data
        // it is computed and locked, and for 桶 it is already filled with 0.
        if (box(w, "TxtJs")->isEnabled() && box(w, "TxtJs")->text().isEmpty())
            type(w, "TxtJs", cartons);
        // The focus ends outside the boxes filled above, so a test that finds it on one of them
        // afterwards knows that the window moved it there.
        box(w, "TxtBz")->setFocus();
    }
    static QStringList orderLines(const Db& db)
    {
        QStringList out;
        // Sorted by id, the result shows the lines in the order they were stored, as in "A100/A1".
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 单号, 货号 FROM 订单 ORDER BY id")))
            out << r.value(QStringLiteral("单号")).toString() + QLatin1Char('/') + r.value(QStringLiteral("货号")).toString();
        return out;
    }

private slots:
    // The year matters to the window: orderNumberOfLastYearGetsThisYearsPrefix() expects 2014 from
    // this date.
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup()
    {
        // The windows close while the clock still shows the fixed time; only then is that time
        // taken back.
        testing::closeAllWindows();
        clock::set({});
    }

    // Before action 4 nothing can be typed or stored, and action 6 is not shown at all.
    void opensLockedWithStoreDisabled()
    {
        TestHome home;
        FrmDd* w = open(home);
        QCOMPARE(w->windowTitle(), QStringLiteral("客户订单"));
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("Opt1"))->isChecked());
        QVERIFY(!box(w, "TxtHh")->isEnabled() && !box(w, "TxtDh")->isEnabled());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Toolbar1_8"))->isEnabled());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Toolbar1_6"))->isVisible());
    }

    void requiredBoxesInOrder_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("单号") << "TxtDh" << "请输入单号/合同号！" << int(msg::Icon::Exclamation);
        // This message alone comes without an icon.
        QTest::newRow("客户名称") << "TxtKhmc" << "请输入客户名称，或从右侧列表双击导入！" << int(msg::Icon::None);
        QTest::newRow("交货地点") << "TxtJhdd" << "请输入交货地点！" << int(msg::Icon::Exclamation);
        QTest::newRow("货号") << "TxtHh" << "请输入货号！" << int(msg::Icon::Exclamation);
        QTest::newRow("数量") << "Txtsl" << "请输入数量~！" << int(msg::Icon::Exclamation);
        QTest::newRow("单价") << "Txtdj" << "请输入单价！" << int(msg::Icon::Exclamation);
        QTest::newRow("件数") << "TxtJs" << "请输入件数！" << int(msg::Icon::Exclamation);
    }
    void requiredBoxesInOrder()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestHome home;
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("N1"), QStringLiteral("10"));
        // Emptied only after the whole line is typed, so this box is the single reason for the
        // refusal.
        w->findChild<QLineEdit*>(emptied)->clear();
        click(w, 8);
        // Exactly one message: the check stops at the first box that is missing.
        QCOMPARE(script::texts(), QStringList{message});
        QCOMPARE(int(script::shown().first().icon), icon);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(emptied));
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
        // The line can be completed and stored again without starting over.
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Toolbar1_8"))->isEnabled());
    }

    // A number too large to hold or beyond the largest amount, a text that
    // is no number and a quantity or price below 0 get the box's own
    // message; nothing is stored.
    void overflowingNumberIsRefusedWithTheBoxMessage_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("message");
        // A double ends near 1.8e308, so neither 1e400 here nor 1e999 below can be held as a
        // finite number.
        QTest::newRow("数量") << "1e400" << "0" << "Txtsl" << "请输入数量~！";
        QTest::newRow("单价") << "10" << "1e999" << "Txtdj" << "请输入单价！";
        // Each number is acceptable alone, but 1e5 × 1e5 = 1e10 exceeds the largest amount. The
        // refusal goes to the price box, not to the amount.
        QTest::newRow("金额") << "1e5" << "1e5" << "Txtdj" << "请输入单价！";
        // Hexadecimal notation is not read as 16.
        QTest::newRow("数量 no number") << "0x10" << "2" << "Txtsl" << "请输入数量~！";
        QTest::newRow("数量 below 0") << "-5" << "10" << "Txtsl" << "请输入数量~！";
        QTest::newRow("单价 below 0") << "10" << "-1" << "Txtdj" << "请输入单价！";
    }
    void overflowingNumberIsRefusedWithTheBoxMessage()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, boxName);
        QFETCH(QString, message);
        TestHome home;
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("N1"), qty);
        // Replaces the price of 2 that typeLine() has put in.
        type(w, "Txtdj", price);
        click(w, 8);
        QCOMPARE(script::texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(boxName));
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
        // The receivable belongs to the same store, so it must be missing as well.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付")).toInt(), 0);
    }

    void confirmedRepeatIsStoredOnceWithSuffix()
    {
        TestHome home;
        const Db db = home.db();
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("A1"), QStringLiteral("10"));
        click(w, 8);
        click(w, 4);
        QVERIFY(!box(w, "TxtDh")->isEnabled() && !box(w, "TxtKhmc")->isEnabled());
        // Queued before typing, because the question comes up inside typeLine() as soon as the
        // item box is left.
        script::answer(msg::Answer::Yes);
        typeLine(w, QStringLiteral("A1"), QStringLiteral("20"));
        // Asked once, on the completed item number, not on each keystroke.
        QCOMPARE(script::texts(), QStringList{QStringLiteral("此订单内已存在此货号，数量为：10，是否还要继续添加？")});
        // The confirmed repeat goes under the order number with 追加 added, which keeps it apart
        // from the first A1 line.
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("A100追加"));
        click(w, 8);
        // Storing does not ask a second time; the one text is still that of the question above.
        QCOMPARE(script::texts().size(), 1);
        // The suffix holds for one line only. If it stayed, the A2 line below would be stored
        // under A100追加 too.
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("A100"));
        click(w, 4);
        typeLine(w, QStringLiteral("A2"), QStringLiteral("5"));
        click(w, 8);
        QCOMPARE(orderLines(db), (QStringList{"A100/A1", "A100追加/A1", "A100/A2"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产总账 WHERE 单号 = ?"), {QStringLiteral("A100追加")}).toInt(), 1);

        // Answered No: item and quantity are emptied and nothing is stored.
        click(w, 4);
        script::answer(msg::Answer::No);
        // typeLine() is not used here, since it would go on to fill the quantity after the answer
        // No.
        type(w, "TxtHh", QStringLiteral("A2"));
        box(w, "Txtsl")->setFocus();
        QVERIFY(box(w, "TxtHh")->text().isEmpty());
        // The focus comes back to the item box with a delay, so the check waits while events are
        // handled.
        QTRY_VERIFY(box(w, "TxtHh")->hasFocus());
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("A100"));
        QCOMPARE(orderLines(db).size(), 3);
    }

    // 桶 is treated apart: its carton count is 0 and it gets no packing row. As the first line of
    // an order it must still set the number that the following lines share.
    void bucketFirstLineFixesTheBaseNumber()
    {
        TestHome home;
        const Db db = home.db();
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("桶"), QStringLiteral("5"));
        QCOMPARE(box(w, "TxtJs")->text(), QStringLiteral("0"));
        // 5 × 2 = 10, the price being the one typeLine() enters.
        QCOMPARE(box(w, "TxtJe")->text(), QStringLiteral("10"));
        click(w, 8);
        click(w, 4);
        typeLine(w, QStringLiteral("A1"), QStringLiteral("12"));
        click(w, 8);
        QCOMPARE(orderLines(db), (QStringList{"A100/桶", "A100/A1"}));
        // Both lines carry one voucher number although they were stored separately.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT 凭证号) FROM 订单")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细 WHERE 货号 = ?"), {QStringLiteral("桶")}).toInt(), 0);
    }

    void itemNumberFillsPackingAndMovesOnWhenComplete()
    {
        TestHome home;
        const Db db = home.db();
        // A1 is also the beginning of A12, so after "A1" the window cannot know whether the number
        // is complete.
        addPacking(db, QStringLiteral("A1"), 12, {.unit = QStringLiteral("SET"), .inner = QStringLiteral("4")});
        addPacking(db, QStringLiteral("A12"), 12, {.unit = QStringLiteral("SET")});
        FrmDd* w = open(home);
        click(w, 4);
        type(w, "TxtHh", QStringLiteral("A1"));
        // A12 exists: typing goes on in the item box.
        QVERIFY(box(w, "TxtHh")->hasFocus());
        QCOMPARE(box(w, "TxtDw")->text(), QStringLiteral("SET"));
        QCOMPARE(box(w, "TxtNbz")->text(), QStringLiteral("4"));
        // The rate of 12 gives the cartons, so they are not open to typing.
        QVERIFY(!box(w, "TxtJs")->isEnabled());
        // Sent straight to the box, because type() would select "A1" and replace it instead of
        // adding to it.
        QTest::keyClicks(box(w, "TxtHh"), QStringLiteral("2"));
        // No other item begins with A12, so the window moves on by itself.
        QVERIFY(box(w, "Txtsl")->hasFocus());
        QTest::keyClicks(box(w, "Txtsl"), QStringLiteral("100"));
        // 100 / 12, again with the part carton kept.
        QCOMPARE(box(w, "TxtJs")->text(), QStringLiteral("8.33333333333333"));
        type(w, "Txtdj", QStringLiteral("2.5"));
        QCOMPARE(box(w, "TxtJe")->text(), QStringLiteral("250"));
        // A changed quantity updates both computed boxes: 120 / 12 = 10 cartons and 120 × 2.5 =
        // 300.
        type(w, "Txtsl", QStringLiteral("120"));
        QCOMPARE(box(w, "TxtJs")->text(), QStringLiteral("10"));
        QCOMPARE(box(w, "TxtJe")->text(), QStringLiteral("300"));
        box(w, "TxtNbz")->setFocus();
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("LabNbz"))->text(), QStringLiteral("个/SET"));
    }

    void failedStoreKeepsTheTypedLine()
    {
        TestHome home;
        const Db db = home.db();
        // The ledger table is gone: the receivable written first must not stay.
        db.exec(QStringLiteral("DROP TABLE 生产总账"));
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("2"));
        click(w, 8);
        QCOMPARE(script::shown().size(), 1);
        QVERIFY(script::texts().first().startsWith(QStringLiteral("错误描述:")));
        // The store is all or nothing: neither the receivable, nor the order line, nor the packing
        // row of the new item may remain.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细")).toInt(), 0);
        QCOMPARE(box(w, "TxtHh")->text(), QStringLiteral("N1"));
        QCOMPARE(box(w, "Txtsl")->text(), QStringLiteral("10"));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Toolbar1_8"))->isEnabled());
        // OrderPzh must stay empty too, since no line of this order exists.
        QVERIFY(w->OrderPzh.isEmpty());
    }

    void printShowsTheStoredOrder()
    {
        TestHome home;
        // The shipped layout, installed in the test's program folder.
        QDir shipped(QCoreApplication::applicationDirPath());
        // Climbs from the test program's folder until one contains the layout. At the root cdUp()
        // fails and ends the loop, and the copy below then reports the missing file.
        while (!shipped.exists(QStringLiteral("CReport/客户订单.rpt")) && shipped.cdUp()) {
        }
        // The folder has to exist first, because QFile::copy() does not create it; nor does it
        // overwrite a file already there.
        QDir().mkpath(programPath(QStringLiteral("CReport")));
        QVERIFY(QFile::copy(shipped.filePath(QStringLiteral("CReport/客户订单.rpt")), report::layoutPath(QStringLiteral("客户订单.rpt"))));
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("2"));
        click(w, 8);
        click(w, 9);
        QCOMPARE(script::texts(), QStringList{});
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        QCOMPARE(preview->request().file, QStringLiteral("客户订单.rpt"));
        QCOMPARE(preview->rows().RecordCount(), 1);
        QCOMPARE(preview->rows().value(0, QStringLiteral("单号")).toString(), QStringLiteral("A100"));
        // Closed so that a preview found at the end could only come from the second print.
        preview->close();

        // A query that lists nothing leaves no order to print, not the stored one.
        script::answerInput(QStringLiteral("NONE"));
        // The queued answer matches no order, so the list becomes empty.
        click(w, 7);
        click(w, 9);
        QVERIFY(!testing::openWindow<FrmRpt>());
    }

    void storedCustomerStaysFixed()
    {
        TestHome home;
        const Db db = home.db();
        // 甲公司 is contained in 大甲公司, so typing the shorter name lists both.
        for (const char* name : {"甲公司", "大甲公司"})
            db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QString::fromUtf8(name)}});
        FrmDd* w = open(home);
        click(w, 4);
        typeLine(w, QStringLiteral("N1"), QStringLiteral("10"));
        click(w, 8);
        // The list still shows both customers matching 甲公司; picking one changes nothing now.
        auto* customers = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        // The list follows the typing after a pause; this runs what is waiting at once, so the
        // count below does not depend on timing.
        TypingPause::flushAll();
        QCOMPARE(customers->source()->count(), 2);
        // The order of the two rows is not assumed; the row of the other customer is looked up.
        const int other = customers->source()->value(0, QStringLiteral("公司名称")).toString() == QStringLiteral("大甲公司") ? 0 : 1;
        customers->source()->setCurrentRow(other);
        // The signal is emitted directly in place of a real double click, so the current row has
        // to be set first.
        emit customers->rowDoubleClicked(other);
        QCOMPARE(box(w, "TxtKhmc")->text(), QStringLiteral("甲公司"));
        click(w, 4);
        typeLine(w, QStringLiteral("N2"), QStringLiteral("10"));
        click(w, 8);
        // Both the line stored before the double click and the one after it belong to 甲公司.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE 客户名称 = ?"), {QStringLiteral("甲公司")}).toInt(), 2);
    }

    void listEditAndDeleteReachTheLinesLedgerLine()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0009")}, {QStringLiteral("公司名称"), QStringLiteral("乙公司")}});
        FrmDd* w = open(home);
        click(w, 4);
        // The customer picked from the list.
        auto* customers = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        box(w, "TxtKhmc")->setFocus();
        TypingPause::flushAll();
        QCOMPARE(customers->source()->count(), 1);
        customers->source()->setCurrentRow(0);
        emit customers->rowDoubleClicked(0);
        QCOMPARE(box(w, "TxtKhbh")->text(), QStringLiteral("Kh0009"));
        // Picking a customer fills number and name, and the window goes on to the next box that
        // needs typing.
        QVERIFY(box(w, "TxtJhdd")->hasFocus());
        type(w, "TxtDh", QStringLiteral("C1"));
        typeLine(w, QStringLiteral("A1"), QStringLiteral("10"));
        click(w, 8);
        click(w, 4);
        typeLine(w, QStringLiteral("A2"), QStringLiteral("20"));
        click(w, 8);
        auto* list = w->findChild<DataGrid*>(QStringLiteral("DataGrid2"));
        QCOMPARE(list->source()->count(), 2);
        QCOMPARE(list->shownColumns().size(), 12);

        // Editing the quantity of the second line changes its own ledger line.
        list->source()->setCurrentRow(1);
        // The edit goes through the grid's model, with the column found by its heading, so a
        // changed column order does no harm.
        const QModelIndex cell = list->model()->index(1, list->columnOf(QStringLiteral("数量")));
        QVERIFY(list->model()->setData(cell, QStringLiteral("25")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产总账 WHERE 货号 = ?"), {QStringLiteral("A2")}).toDouble(), 25.0);
        // Both lines belong to one order, so a match by order number alone would have changed A1
        // as well.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产总账 WHERE 货号 = ?"), {QStringLiteral("A1")}).toDouble(), 10.0);

        // Deleting a line takes its ledger line; without one the user is told.
        click(w, 5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产总账")).toInt(), 1);
        // Emptied behind the window's back, which leaves the remaining order line without a
        // counterpart.
        db.exec(QStringLiteral("DELETE FROM 生产总账"));
        list->source()->setCurrentRow(0);
        click(w, 5);
        QCOMPARE(script::texts(), QStringList{QStringLiteral("生产总账中未发现相关信息！")});
        // The message does not stop the deletion: the order line is gone all the same.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Toolbar1_5"))->isEnabled());

        // 查询 with an empty answer lists every line.
        script::answerInput(QString());
        click(w, 7);
        // Both lines were deleted above, so listing every line gives none.
        QCOMPARE(list->source()->count(), 0);
    }

    void orderNumberOfLastYearGetsThisYearsPrefix()
    {
        TestHome home;
        // The same number was used for a delivery in 2013, while the clock stands in 2014.
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("A100")},
                                                  {QStringLiteral("交货时间"), QDate(2013, 11, 2)}});
        FrmDd* w = open(home);
        click(w, 4);
        type(w, "TxtDh", QStringLiteral("A100"));
        // The number is checked when its box is left; until then it stands as typed.
        box(w, "TxtKhbh")->setFocus();
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("2014-A100"));
        // No stored order has this number, so it gets no prefix.
        type(w, "TxtDh", QStringLiteral("B200"));
        box(w, "TxtKhbh")->setFocus();
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("B200"));
    }
};

QTEST_MAIN(TestFrmDd)
#include "tst_frmdd.moc"
