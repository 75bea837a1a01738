// The production orders window and its line editor driven as a user would:
// the ship date and its number, confirmation against another workstation,
// the checks of "添加" and the state after it, cartons and staff initials,
// the print of one order, and the editor's line, arrows, save and delete.
#include <QtTest>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/DataNavigator.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "production/FrmModiyScd.h"
#include "production/FrmScd.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/WindowRegistry.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addPacking;
using testing::addProductionLine;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Plays through order entry and line editing with the clock held at this day. Each test opens
// FrmScd through the registry on its own home's session and fills boxes by object name. type()
// flushes the typing pauses, so looked-up and calculated boxes are up to date when it returns.
// Lines come from the window's own Add or are stored beforehand with addProductionLine, and
// lineDoubleClicked() opens the editor on one of them. Answers are scripted before the call that
// asks, and the results are read from the boxes, the messages and 生产单.
const QDate Today(2013, 3, 20);

QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
// Replaces the whole text: insert() overwrites the selection made just before it. The flush comes
// last, so that it acts on the new text.
void type(QLineEdit* b, const QString& text)
{
    b->setFocus();
    b->selectAll();
    b->insert(text);
    cc::TypingPause::flushAll();  // what follows the typing pause
}
FrmScd* openOrders()
{
    return qobject_cast<FrmScd*>(windows().open(QStringLiteral("FrmScd")));
}
// The day of the order lines these tests store beforehand.
const QDate LineDay(2013, 4, 1);
int lines(const Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产单")).toInt(); }
// Needs an order number in TxtDh, normally from pickDate() or a clicked line; without one the Add
// is refused.
void addItemLine(FrmScd* w, const QString& item, const QString& quantity)
{
    type(box(w, "TxtBh"), item);
    type(box(w, "Txtsl"), quantity);
    click(w, "CmdAdd");
}
}  // namespace

class TestFrmScd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAllWindows(); }
    void init()
    {
        clock::set(QDateTime(Today, QTime(9, 0)));
        script::clear();
    }
    void cleanup()
    {
        // The windows close while the fixed day still holds, so nothing they do on closing sees
        // another date.
        testing::closeAllWindows();
        clock::set({});
    }

    void dateGivesTheNumberAndLinesJoinIt()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // The figures the test relies on: 24 pieces to a carton, the unit PCS and one person in
        // charge.
        addPacking(db, QStringLiteral("A1"), 24, {.unit = QStringLiteral("PCS"), .heads = {QStringLiteral("张三")}});
        FrmScd* w = openOrders();
        QVERIFY(w);
        // Without a ship date there is no number to give, so the button shows a message and opens
        // the calendar.
        click(w, "CmdDh");
        QCOMPARE(script::texts(), QStringList{QStringLiteral("请先选择发货日期！")});
        QVERIFY(w->findChild<QCalendarWidget*>(QStringLiteral("MonthView1"))->isVisible());
        script::clear();
        w->pickDate(QDate(2013, 4, 1));  // later than today: no question
        // The number is made of year, month and day without leading zeros: 13, 4 and 1 give 1341,
        // and 20 March gives 13320.
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1341"));
        QCOMPARE(box(w, "TxtRq")->text(), QStringLiteral("2013-4-1"));

        // Nothing is filled in yet, so this click reports the missing item. The click after the
        // item is typed reports the missing quantity, as each click names just the first value it
        // lacks.
        click(w, "CmdAdd");
        type(box(w, "TxtBh"), QStringLiteral("A1"));
        QCOMPARE(box(w, "TxtYg")->text(), QStringLiteral("张三"));
        // The packing row names one person, so the second staff box stays out of sight.
        QVERIFY(box(w, "Txtyg2")->isHidden());
        click(w, "CmdAdd");
        QCOMPARE(script::texts(), (QStringList{QStringLiteral("请输入要登记的货号!"), QStringLiteral("请输入“合计数量”！")}));
        type(box(w, "Txtsl"), QStringLiteral("1000"));
        // 1000 / 24, written with 15 significant digits.
        QCOMPARE(box(w, "Txtjs")->text(), QStringLiteral("41.6666666666667"));
        type(box(w, "TxtHyh"), QStringLiteral("HY-1"));
        box(w, "TxtBh")->clearFocus();
        // Emitted directly, because clearFocus() leads to this signal only if the box really had
        // the focus. The unit is then known from the item's packing row.
        emit box(w, "TxtBh")->editingFinished();
        QCOMPARE(w->unit(), QStringLiteral("PCS"));
        script::clear();
        click(w, "CmdAdd");
        // Emptied by the window: no check runs, the number and date stay.
        QVERIFY(script::texts().isEmpty());
        // The name is passed as the message, so a failure tells which box kept its text.
        for (const char* name : {"TxtBh", "TxtHyh", "Txtsl", "TxtBz", "TxtYg", "Txtjs"})
            QVERIFY2(box(w, name)->text().isEmpty(), name);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1341"));
        QCOMPARE(box(w, "TxtRq")->text(), QStringLiteral("2013-4-1"));
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT * FROM 生产单"));
        // QCOMPARE allows doubles a tiny relative difference, so the rounded figure matches the
        // full quotient too.
        QCOMPARE(row.value(QStringLiteral("件数")).toDouble(), 41.6666666666667);
        QCOMPARE(row.value(QStringLiteral("合约号")).toString(), QStringLiteral("HY-1"));
        QCOMPARE(row.value(QStringLiteral("单位")).toString(), QStringLiteral("PCS"));
        QCOMPARE(row.value(QStringLiteral("负责人1")).toString(), QStringLiteral("张三"));

        // A second line joins the order.
        addItemLine(w, QStringLiteral("A1"), QStringLiteral("5"));
        // The number stayed in its box after the first Add, so the second line goes under it as
        // well.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产单 WHERE 单号 = ?"), {QStringLiteral("1341")}).toInt(), 2);

        // A number taken elsewhere meanwhile: the line goes under the next free one.
        w->pickDate(QDate(2013, 4, 2));
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1342"));
        // Stored after the window took 1342 for itself, so the clash comes to light only at the
        // Add.
        addProductionLine(home.otherWorkstation(), QStringLiteral("1342"), QStringLiteral("Z9"), 10, LineDay);
        script::clear();
        addItemLine(w, QStringLiteral("A1"), QStringLiteral("7"));
        // The box takes over the number really used, and the single message names it to the user.
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1342-1"));
        QCOMPARE(script::shown().size(), 1);
        QVERIFY(script::texts().first().contains(QStringLiteral("1342-1")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产单 WHERE 单号 = ?"), {QStringLiteral("1342-1")}).toDouble(), 7.0);
    }

    void everyNumberTakenEmptiesTheBoxAndRefusesTheAdd()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // Takes the plain number and the suffixes -1 to -5, which leaves none free for that day.
        for (const QString& n : {QStringLiteral("1341"), QStringLiteral("1341-1"), QStringLiteral("1341-2"),
                                 QStringLiteral("1341-3"), QStringLiteral("1341-4"), QStringLiteral("1341-5")})
            addProductionLine(db, n, QStringLiteral("Z9"), 10, LineDay);
        FrmScd* w = openOrders();
        // Puts a number in the box first. Otherwise the empty box below would not show that
        // pickDate() had cleared it.
        w->lineClicked(0);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1341"));
        w->pickDate(QDate(2013, 4, 1));
        QCOMPARE(script::texts(), QStringList{ProductionOrderStore::NumbersUsedUp});
        QVERIFY(box(w, "TxtDh")->text().isEmpty());
        script::clear();
        // Item and quantity are given, so the missing number is the only reason left to refuse.
        addItemLine(w, QStringLiteral("A1"), QStringLiteral("5"));
        QCOMPARE(script::texts(), QStringList{FrmScd::NoNumberMessage});
        // Still the six lines stored at the start: the refused Add wrote nothing.
        QCOMPARE(lines(db), 6);
    }

    // The row identity is not a column the user sees.
    void listHidesTheRowIdentity()
    {
        TestHome home;
        windows().setSession(home.session());
        addProductionLine(home.db(), QStringLiteral("1341"), QStringLiteral("A1"), 1, LineDay);
        FrmScd* w = openOrders();
        auto* grid = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        QVERIFY(grid->model()->rowCount() > 0);
        // A negative column means that the grid has none of that name. Either a missing or a
        // hidden column will do.
        const int c = grid->columnOf(QStringLiteral("id"));
        QVERIFY(c < 0 || grid->isColumnHidden(c));
        // Shows that columnOf() does find columns that exist, so a negative result above has a
        // meaning.
        QVERIFY(grid->columnOf(QStringLiteral("货号")) >= 0);
    }

    void pastDateAsks()
    {
        TestHome home;
        windows().setSession(home.session());
        FrmScd* w = openOrders();
        // Even the current day asks; a date must be later than today to pass without a question.
        script::answer(msg::Answer::No);
        w->pickDate(Today);
        QCOMPARE(script::texts(), QStringList{FrmScd::PastDateQuestion});
        // After No the calendar stays open for another choice, although the number of the picked
        // day is already in its box.
        QVERIFY(w->findChild<QCalendarWidget*>(QStringLiteral("MonthView1"))->isVisible());
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("13320"));
    }

    void rateZeroLeavesCartonsEmpty()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // A packing rate of 0 cannot divide the quantity, so the cartons box has to stay empty.
        addPacking(db, QStringLiteral("B2"), 0, {.unit = QStringLiteral("PCS")});
        FrmScd* w = openOrders();
        w->pickDate(QDate(2013, 4, 1));
        type(box(w, "TxtBh"), QStringLiteral("B2"));
        type(box(w, "Txtsl"), QStringLiteral("100"));
        QVERIFY(box(w, "Txtjs")->text().isEmpty());
        click(w, "CmdAdd");
        // Empty cartons are no reason to refuse the line.
        QVERIFY(script::texts().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT 件数 FROM 生产单")).toDouble(), 0.0);
    }

    void staffInitials()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // ZS belongs to one person, while WW below belongs to two.
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("王五")}, {QStringLiteral("name"), QStringLiteral("WW")}});
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("王伟")}, {QStringLiteral("name"), QStringLiteral("WW")}});
        FrmScd* w = openOrders();
        type(box(w, "TxtYg"), QStringLiteral("ZS"));
        // Initials that fit a single person are replaced by the full name.
        QCOMPARE(box(w, "TxtYg")->text(), QStringLiteral("张三"));
        click(w, "CmdAnd");
        QVERIFY(!box(w, "Txtyg2")->isHidden());
        type(box(w, "Txtyg2"), QStringLiteral("WW"));
        // WW could be 王五 or 王伟, so the text stays as typed and the choice is left to the user.
        QCOMPARE(box(w, "Txtyg2")->text(), QStringLiteral("WW"));
    }

    void printsOneOrder()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        QDir dir(QCoreApplication::applicationDirPath());
        // Climbs from the test program's folder until one holds the layout. At the root cdUp()
        // fails and ends the loop, and the copy below then fails the test.
        while (!dir.exists(QStringLiteral("CReport/生产单.rpt")) && dir.cdUp()) {
        }
        // QFile::copy() does not create folders, so the target folder is made first.
        QDir().mkpath(programPath(QStringLiteral("CReport")));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("CReport/生产单.rpt")), report::layoutPath(QStringLiteral("生产单.rpt"))));
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral("ITEM-A"), 10, LineDay);
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral("ITEM-B"), 10, LineDay);
        // The number begins with 1341 too, so ITEM-C would turn up on the page if the print
        // matched only the start of the number.
        addProductionLine(db, QStringLiteral("1341-1"), QStringLiteral("ITEM-C"), 10, LineDay);
        FrmScd* w = openOrders();
        click(w, "CmdPrint");
        // The first click had no number at all. This one names an order without lines, which gives
        // the second message.
        box(w, "TxtDh")->setText(QStringLiteral("1399"));
        click(w, "CmdPrint");
        QCOMPARE(script::texts(), (QStringList{QStringLiteral("请手工录入要打印的单号或双击列表中的单号！"),
                                               QStringLiteral("此单号尚未启用，请重新录入您要打印的有效单号！")}));
        QVERIFY(!testing::openWindow<FrmRpt>());
        // Clicking the line puts its number in the box, and the print takes the order from there.
        w->lineClicked(0);
        click(w, "CmdPrint");
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        const QString text = preview->document().pageTexts().join('\n');
        QVERIFY(text.contains(QStringLiteral("ITEM-A")));
        QVERIFY(text.contains(QStringLiteral("ITEM-B")));
        QVERIFY(!text.contains(QStringLiteral("ITEM-C")));
        const QString pdf = home.path(QStringLiteral("scd.pdf"));
        QVERIFY(report::printToPdf(preview->document(), pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
        preview->close();
    }

    void editorWorksOnTheClickedLine()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // The quantities 1, 2 and 3 tell the lines apart, since the items are alike or differ only
        // in blanks.
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral(" A1 "), 1, LineDay);
        const QVariant second = addProductionLine(db, QStringLiteral("1341"), QStringLiteral("A1"), 2, LineDay);
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral("B2"), 3, LineDay);
        // The second of the three names is empty on purpose, for the check of the staff lookup.
        addPacking(db, QStringLiteral("A1"), 24,
                   {.unit = QStringLiteral("PCS"), .heads = {QStringLiteral("张三"), QString(), QStringLiteral("赵六")}});
        FrmScd* w = openOrders();
        // Row 1 is the line with quantity 2, the one whose id was kept.
        FrmModiyScd* e = w->lineDoubleClicked(1);
        QVERIFY(e);
        // The editor opens centred over the orders window, not in a corner of the screen.
        QVERIFY(QTest::qWaitForWindowExposed(e));
        // Frames are compared only after the editor is exposed, when its place on the screen is
        // settled. A few pixels are allowed for rounding and window borders.
        const QPoint offCentre = e->frameGeometry().center() - w->window()->frameGeometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 5 && qAbs(offCentre.y()) <= 5,
                 qPrintable(QStringLiteral("%1,%2 off centre").arg(offCentre.x()).arg(offCentre.y())));
        // Duplicate lines, one stored with blanks: both found, the clicked one shown.
        auto* nav = e->findChild<DataNavigator*>();
        // " A1 " and "A1" count as the same item, while B2 of the same order is left out.
        QCOMPARE(nav->caption(), QStringLiteral("共检索到 2 条记录！"));
        QCOMPARE(e->lines()->currentId(), second);
        QCOMPARE(box(e, "TxtSl")->text(), QStringLiteral("2"));
        QVERIFY(box(e, "TxtSl")->isReadOnly());

        // "检索" fills only the staff the packaging row names.
        box(e, "TxtFzr2")->setText(QStringLiteral("旧二"));
        // The packing row gives 张三, nothing and 赵六, so 旧二 in the second box must survive.
        click(e, "CmdFindFzr");
        QCOMPARE(box(e, "TxtFzr1")->text(), QStringLiteral("张三"));
        QCOMPARE(box(e, "TxtFzr2")->text(), QStringLiteral("旧二"));
        QCOMPARE(box(e, "TxtFzr3")->text(), QStringLiteral("赵六"));
        // Drops the names just filled in, so the edit that follows starts from the stored line.
        e->lines()->cancel();

        // An edit: the arrows rest, a date that is no date is refused.
        click(e, "CmdEdit");
        QCOMPARE(e->findChild<QPushButton*>(QStringLiteral("CmdEdit"))->text(), FrmModiyScd::SaveCaption);
        // With the arrows off, the editor cannot move to another line while this one is half
        // changed.
        QVERIFY(!nav->isEnabled());
        type(box(e, "TxtSl"), QStringLiteral("20"));
        type(box(e, "TxtRq"), QStringLiteral("明天"));
        click(e, "CmdEdit");
        // The refused save keeps the edit open together with the quantity typed, so only the date
        // has to be entered again.
        QCOMPARE(script::texts(), QStringList{FrmModiyScd::BadDateMessage});
        QVERIFY(e->isEditing());
        type(box(e, "TxtRq"), QStringLiteral("2013-4-9"));
        click(e, "CmdEdit");
        QVERIFY(!e->isEditing());
        // Quantity and date arrive in the same row, the one clicked, and not in its duplicate.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产单 WHERE id = ?"), {second}).toDouble(), 20.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 日期 FROM 生产单 WHERE id = ?"), {second}).toDate(), QDate(2013, 4, 9));

        // " 确 定" right after " 修 改" asks; No keeps the stored line.
        script::clear();
        click(e, "CmdEdit");
        // 99 is never saved, so finding 20 at the end shows that No dropped it.
        type(box(e, "TxtSl"), QStringLiteral("99"));
        script::answer(msg::Answer::No);
        click(e, "CmdExit");
        QCOMPARE(script::texts(), QStringList{RecordSource::LeaveQuestion});
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产单 WHERE id = ?"), {second}).toDouble(), 20.0);
    }

    void editorDeleteShowsTheNextLine()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral("A1"), 1, LineDay);
        addProductionLine(db, QStringLiteral("1341"), QStringLiteral("A1"), 2, LineDay);
        FrmScd* w = openOrders();
        FrmModiyScd* e = w->lineDoubleClicked(0);
        // Each delete asks again, so a Yes is scripted before each of the two clicks.
        script::answer(msg::Answer::Yes);
        click(e, "CmdDel");
        // The line with quantity 1 is gone and the editor has moved to the remaining one.
        QCOMPARE(box(e, "TxtSl")->text(), QStringLiteral("2"));
        script::answer(msg::Answer::Yes);
        click(e, "CmdDel");
        QCOMPARE(lines(db), 0);
        // With no line left the box is emptied and does not go on showing the deleted 2.
        QVERIFY(box(e, "TxtSl")->text().isEmpty());
        // The first click begins an edit and the second tries to save it, although there is no row
        // to write to.
        click(e, "CmdEdit");
        click(e, "CmdEdit");  // " 保 存 " with no line left stores nothing
        QCOMPARE(lines(db), 0);
        click(e, "CmdExit");
        // The editor closed without a scripted answer, so an edit with no line behind it does not
        // hold it open.
        QVERIFY(!testing::openWindow<FrmModiyScd>());
    }
};

QTEST_MAIN(TestFrmScd)
#include "tst_frmscd.moc"
