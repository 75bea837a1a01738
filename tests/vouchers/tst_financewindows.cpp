// The finance windows driven once each: 现金账目明细统计 and the month and
// year statistics, 现金日记帐 with its balance, 现金日记帐查询 printing its
// own rows with the balance, 生产账目查询's analysis and the splash 加工凭证.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/WindowRegistry.h"
#include "support/Rows.h"
#include "support/TestWindows.h"
#include "vouchers/CashJournalStore.h"
#include "vouchers/CashTotalsPanel.h"
#include "vouchers/FrmFind_work.h"
#include "vouchers/FrmJz.h"
#include "vouchers/FrmKp.h"
#include "vouchers/FrmRtj.h"
#include "vouchers/FrmXjzd.h"
#include "core/BackgroundRead.h"
#include "vouchers/FrmYtj.h"

using namespace cc;
using testing::addCash;
using testing::child;
using testing::TestHome;

// Drives the finance windows through their widgets, looked up by name, and compares the captions,
// boxes and stored rows that result. Each test builds its own TestHome for a database, and the
// clock is held at one moment, so year lists, default dates and voucher numbers do not depend on
// the day of the run. Windows opened through the registry get their session set first. Work that a
// click only starts is brought to its end with TypingPause::flushAll or BackgroundRead::settle
// before results are read. Message texts are read back from msg::script and printed pages from a
// print target set by the test.
class TestFinanceWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    // Expected values below rest on this date: 2014 as the chosen year, 2014-05-06 as the query's
    // end date and the 14 in J14000001.
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    // Two rows match 张三: 易耗品 is 0.5 + 0.5 = 1 and 加工费 is 10, so the expense total reads 11. The
    // same window then counts a keyword that matches nothing, which shows that no figure of the
    // first run is left standing.
    void statisticsOfAKeyword()
    {
        TestHome home;
        windows().setSession(home.session());
        addCash(home.db(), QDate(2014, 5, 1), QStringLiteral("付张三加工费"), {{QStringLiteral("易耗品"), 0.5}, {QStringLiteral("加工费"), 10.0}});
        addCash(home.db(), QDate(2014, 5, 2), QStringLiteral("付张三加工费"), {{QStringLiteral("易耗品"), 0.5}});
        auto* w = qobject_cast<FrmRtj*>(windows().open(QStringLiteral("FrmRtj")));
        QVERIFY(w);
        auto* name = child<QLineEdit>(w, "TxtName");
        auto* count = child<QPushButton>(w, "CmdCont");
        auto* bar = child<QProgressBar>(w, "PBar1");
        // Reads the text through the Qt property, so one helper serves line edits and labels
        // alike, though they share no text() in a common base class.
        const auto text = [w](const char* box) { return child<QWidget>(w, box)->property("text").toString(); };
        name->setText(QStringLiteral("张三"));
        count->click();
        // The click only begins the run; without this flush the grid and boxes would be read
        // before their figures are in.
        TypingPause::flushAll();
        QCOMPARE(child<DataGrid>(w, "DataGrid1")->source()->count(), 2);
        QCOMPARE(text("TxtYhp"), QStringLiteral("1"));
        QCOMPARE(text("TxtJg"), QStringLiteral("10"));
        QCOMPARE(text("LabZc"), QStringLiteral("支出合计：11元。"));
        // Compared with the bar's own maximum rather than a fixed figure, so the check holds
        // whatever range the run with rows has set.
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(text("Labbfb"), QStringLiteral("100%"));
        name->setText(QStringLiteral("王五"));
        count->click();
        TypingPause::flushAll();
        // With no rows the two boxes differ on purpose in this check: TxtSr shows a written 0,
        // while TxtCl stays empty.
        QCOMPARE(text("TxtSr"), QStringLiteral("0"));
        QCOMPARE(text("TxtCl"), QString());
        QCOMPARE(text("LabZc"), QStringLiteral("支出合计：0元。"));
        QCOMPARE(bar->value(), 100);
        // A run without rows is done too: the full bar reads "100%".
        QCOMPARE(text("Labbfb"), QStringLiteral("100%"));
        // The button serves both to start and to cancel, so its caption must be back to the
        // starting one once the run has ended.
        QCOMPARE(count->text(), FrmRtj::CountCaption);
        w->close();
    }

    // On a small screen at a large scale (1280×720 at 150 % leaves about
    // 850×480 for the window) the query panel and its buttons stand whole in
    // the window, and the totals beside them scroll within their own area.
    void queryPanelWithinReachOnASmallScreen()
    {
        TestHome home;
        windows().setSession(home.session());
        auto* w = qobject_cast<FrmRtj*>(windows().open(QStringLiteral("FrmRtj")));
        QVERIFY(w);
        w->window()->resize(850, 480);
        // Lets the pending resize and layout events run; the geometry read below would otherwise
        // still be that of the earlier size.
        QCoreApplication::processEvents();
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("scroll"));
        QVERIFY(scroll);
        QWidget* page = scroll->widget();
        // The scroll bars reach every part of the totals that the area does not show.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), std::max(0, page->width() - scroll->viewport()->width()));
        // A scroll range is the part of the page that does not fit: a page 700 high in a viewport
        // 400 high needs a maximum of 300, and a page that fits needs 0, never a negative figure.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), std::max(0, page->height() - scroll->viewport()->height()));
        for (const char* name : {"TxtYhp", "Labbfb"}) {
            const QWidget* c = child<QWidget>(w, name);
            QVERIFY2(page->isAncestorOf(c), name);
            // The position is translated into page coordinates first, since a widget's own
            // position is relative to its direct parent. The whole rectangle must lie in the page,
            // or scrolling could not bring all of it into view.
            QVERIFY2(page->rect().contains(QRect(c->mapTo(page, QPoint(0, 0)), c->size())), name);
        }
        for (const char* name : {"TxtName", "DT1", "DT2", "CmdCont", "CmdPrint", "CmdExit"}) {
            const QWidget* c = child<QWidget>(w, name);
            // These controls must stand outside the scroll area, so that scrolling the totals
            // cannot move them out of sight.
            QVERIFY2(!scroll->isAncestorOf(c), name);
            QVERIFY2(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())), name);
            // Lying inside the window is not enough: a layout short of room could squeeze a
            // control below the width its content needs.
            QVERIFY2(c->width() >= c->minimumSizeHint().width(), name);
        }
        w->close();
    }

    // Clicks the same button twice without a flush between, so the second click meets a run that
    // is still going, and then counts again to show that a cancelled run does not block the next
    // one.
    void statisticsCancelledLeaveTheBoxes()
    {
        TestHome home;
        windows().setSession(home.session());
        addCash(home.db(), QDate(2014, 5, 1), QStringLiteral("付张三加工费"), {{QStringLiteral("加工费"), 10.0}});
        auto* w = qobject_cast<FrmRtj*>(windows().open(QStringLiteral("FrmRtj")));
        QVERIFY(w);
        auto* count = child<QPushButton>(w, "CmdCont");
        auto* totals = child<CashTotalsPanel>(w, "Totals");
        child<QLineEdit>(w, "TxtName")->setText(QStringLiteral("张三"));
        count->click();
        // Shown at once: the run has begun, the button cancels it.
        QCOMPARE(count->text(), FrmRtj::CancelCaption);
        QCOMPARE(child<QLabel>(w, "Labbfb")->text(), QStringLiteral("0%"));
        QVERIFY(totals->isRunning());
        count->click();
        QVERIFY(!totals->isRunning());
        QCOMPARE(count->text(), FrmRtj::CountCaption);
        // Anything still pending is run now, after the cancel. The empty box and the bar at 0
        // therefore show that the cancelled run delivers nothing late, not merely that it had not
        // got there yet.
        TypingPause::flushAll();
        QCOMPARE(child<QLineEdit>(w, "TxtJg")->text(), QString());
        QCOMPARE(child<QProgressBar>(w, "PBar1")->value(), 0);
        // Run again to its end.
        count->click();
        TypingPause::flushAll();
        QCOMPARE(child<QLineEdit>(w, "TxtJg")->text(), QStringLiteral("10"));
        w->close();
    }

    // Both rows fall in March but in different years, with incomes of 1 and 2, so a month count
    // that ignored the year would give 3. The year window is then asked for 2013 and must also
    // find 1.
    void monthOfAChosenYearAndYear()
    {
        TestHome home;
        windows().setSession(home.session());
        addCash(home.db(), QDate(2013, 3, 4), QStringLiteral("a"), {{QStringLiteral("收入"), 1.0}});
        addCash(home.db(), QDate(2014, 3, 4), QStringLiteral("b"), {{QStringLiteral("收入"), 2.0}});
        auto* y = qobject_cast<FrmYtj*>(windows().open(QStringLiteral("FrmYtj")));
        QVERIFY(y);
        auto* year = child<QComboBox>(y, "ComNf");
        auto* count = child<QPushButton>(y, "CmdCont");
        auto* income = child<QLineEdit>(y, "TxtSr");
        QCOMPARE(year->itemText(0), QStringLiteral("2000"));
        QCOMPARE(year->currentText(), QStringLiteral("2014"));
        // Emptied first, because the comparison below is with the complete list of messages and an
        // earlier one would break it.
        msg::script::clear();
        count->click();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("请选择预统计月份！")});
        child<QComboBox>(y, "ComYf")->setCurrentText(QStringLiteral("3"));
        count->click();
        // Read straight after the click: unlike the FrmRtj tests, no flush is needed here for the
        // figure to be in.
        QCOMPARE(income->text(), QStringLiteral("2"));
        year->setCurrentText(QStringLiteral("2013"));
        count->click();
        QCOMPARE(income->text(), QStringLiteral("1"));
        y->close();
        auto* n = qobject_cast<FrmNtj*>(windows().open(QStringLiteral("FrmNtj")));
        QVERIFY(n);
        auto* years = child<QComboBox>(n, "ComNf");
        // The last year on offer is the year of the fixed clock.
        QCOMPARE(years->itemText(years->count() - 1), QStringLiteral("2014"));
        years->setCurrentText(QStringLiteral("2013"));
        child<QPushButton>(n, "CmdCont")->click();
        QCOMPARE(child<QLineEdit>(n, "TxtSr")->text(), QStringLiteral("1"));
        n->close();
    }

    // An amount beyond the largest is refused with the range message and
    // nothing is stored; the expense total is the exact sum (2.5 is 2.5).
    void entryHoldsItsAmountsToTheLargest()
    {
        TestHome home;
        windows().setSession(home.session());
        msg::script::clear();
        auto* jz = qobject_cast<FrmJz*>(windows().open(QStringLiteral("FrmJz")));
        QVERIFY(jz);
        child<QLineEdit>(jz, "TxtSr")->setText(QStringLiteral("5e12"));
        QVERIFY(!jz->save());
        QCOMPARE(msg::script::texts(), QStringList{num::outOfRangeMessage()});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 现金日记账")).toInt(), 0);
        // The refused amount has to go before the second save, which is expected to succeed with
        // the expense alone.
        child<QLineEdit>(jz, "TxtSr")->clear();
        child<QLineEdit>(jz, "TxtGz")->setText(QStringLiteral("2.5"));
        jz->js();
        QCOMPARE(child<QLabel>(jz, "LabZc")->text(), QStringLiteral("支出合计：2.5元。"));
        QVERIFY(jz->save());
        // No income and 2.5 of expense give 0 - 2.5 = -2.5, so a balance below zero is shown with
        // its sign.
        QCOMPARE(child<QLabel>(jz, "LabYe")->text(), QStringLiteral("余额：-2.5元。"));
        jz->close();
    }

    // Follows one entry from the journal window through the query to the printed page. Income
    // 1245.56 less expenses of 10.4 + 0.2 = 10.6 leaves 1234.96, the balance expected both in the
    // label and on the page. Rows of another workstation are put into the journal and the print
    // table along the way and must not reach this print.
    void entryThenQueryPrintsItsOwnRows()
    {
        TestHome home;
        windows().setSession(home.session());
        auto* jz = qobject_cast<FrmJz*>(windows().open(QStringLiteral("FrmJz")));
        QVERIFY(jz);
        QCOMPARE(child<QLabel>(jz, "LabYe")->text(), QStringLiteral("余    额：0元。"));
        child<QLineEdit>(jz, "TxtSr")->setText(QStringLiteral("1245.56"));
        child<QLineEdit>(jz, "TxtGz")->setText(QStringLiteral("10.4"));
        child<QLineEdit>(jz, "TxtYhp")->setText(QStringLiteral("0.2"));
        jz->js();
        // The day's expense exactly: no yuan rounding.
        QCOMPARE(child<QLabel>(jz, "LabZc")->text(), QStringLiteral("支出合计：10.6元。"));
        QVERIFY(jz->save());
        QCOMPARE(child<QLabel>(jz, "LabYe")->text(), QStringLiteral("余额：1234.96元。"));
        // another day's row from another workstation
        CashJournalStore(home.otherWorkstation()).append({QDate(2014, 5, 1), QStringLiteral("别处"), {}, {}, {}, {}, {}, {}, {}});

        // The query window is the one the journal window itself returns from print(), so the path
        // a user takes between the two is covered as well.
        auto* q = qobject_cast<FrmXjzd*>(jz->print());
        QVERIFY(q);
        child<QLineEdit>(q, "TxtRq")->setText(QStringLiteral("2014-5-6"));
        child<QPushButton>(q, "CmdSelect")->click();
        TypingPause::flushAll();
        // Printing is open only after the query has been flushed; a click on a disabled button
        // would do nothing.
        QVERIFY(child<QPushButton>(q, "CmdPrint")->isEnabled());
        // another workstation prints meanwhile
        CashJournalStore(home.otherWorkstation()).fillPrintTable(cash::Period::day(QDate(2014, 5, 1)), QStringLiteral("别的工作站"));
        QStringList printed;
        // The target captures the local list by reference, so it must be cleared before this
        // function returns. Its true result reports the print as done.
        report::setPrintTarget([&](const report::Document& doc, QWidget*) {
            printed = doc.pageTexts();
            return true;
        });
        child<QPushButton>(q, "CmdPrint")->click();
        // The report's rows are read in the background, and until settle() has let that finish the
        // print button offers to cancel.
        QCOMPARE(child<QPushButton>(q, "CmdPrint")->text(), QStringLiteral(" 取 消"));
        BackgroundRead::settle();
        QCOMPARE(child<QPushButton>(q, "CmdPrint")->text(), QStringLiteral("生成报表[&P]"));
        // A QPointer turns null if the preview is destroyed, so the check below does not touch a
        // dead window.
        QPointer<FrmRpt> preview = q->preview();
        QVERIFY(preview);
        // One row, although the print table also took the other workstation's fill just before:
        // the preview reads the rows of its own print run.
        QCOMPARE(preview->rows().RecordCount(), 1);
        preview->printReport();
        const QString text = printed.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("￥1234.96")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("别处")));
        report::setPrintTarget({});
        preview->close();
        q->close();
        jz->close();
    }

    // Two windows on two connections query different days and print in turn. The first prints
    // again after the second, so the test covers both rows mixed between windows and rows left
    // over from a window's earlier print.
    void twoWindowsQueryDifferentDaysAndPrintTheirOwnRows()
    {
        TestHome home;
        addCash(home.db(), QDate(2014, 5, 1), QStringLiteral("一日"), {{QStringLiteral("收入"), 1.0}});
        addCash(home.db(), QDate(2014, 5, 6), QStringLiteral("六日"), {{QStringLiteral("收入"), 2.0}});
        Session here, there;
        here.db = home.db();
        there.db = home.otherWorkstation();
        // Built directly with their own sessions, not through the registry, so that the two can
        // differ in their connection. The test deletes them itself at the end.
        auto* a = new FrmXjzd(here);
        auto* b = new FrmXjzd(there);
        child<QLineEdit>(a, "TxtRq")->setText(QStringLiteral("2014-5-1"));
        child<QPushButton>(a, "CmdSelect")->click();
        child<QLineEdit>(b, "TxtRq")->setText(QStringLiteral("2014-5-6"));
        child<QPushButton>(b, "CmdSelect")->click();
        TypingPause::flushAll();
        QCOMPARE(child<DataGrid>(a, "DataGrid1")->source()->count(), 1);
        QCOMPARE(child<DataGrid>(b, "DataGrid1")->source()->count(), 1);
        // Querying writes nothing.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), 0);

        // One host name for both: each print run keys its own rows.
        const auto print = [](FrmXjzd* w) {
            // Stays empty if no preview appears, and the checks for 一日 and 六日 below then fail
            // instead of passing unnoticed.
            QString text;
            report::setPrintTarget([&](const report::Document& doc, QWidget*) {
                text = doc.pageTexts().join(QLatin1Char('\n'));
                return true;
            });
            w->print();
            BackgroundRead::settle();
            QPointer<FrmRpt> preview = w->preview();
            if (preview) {
                preview->printReport();
                preview->close();
            }
            // Cleared before the lambda returns, since the target refers to the local text.
            report::setPrintTarget({});
            return text;
        };
        const QString first = print(a);
        const QString second = print(b);
        const QString again = print(a);
        for (const QString& t : {first, again}) {
            QVERIFY2(t.contains(QStringLiteral("一日")) && !t.contains(QStringLiteral("六日")), qPrintable(t));
        }
        QVERIFY2(second.contains(QStringLiteral("六日")) && !second.contains(QStringLiteral("一日")), qPrintable(second));
        // A window's second print replaced its first: one row of each window.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), 2);
        // Two rows alone could both come from one window; two distinct keys show that each window
        // has its own.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT 工作站) FROM 帐单")).toInt(), 2);
        delete a;
        delete b;
    }

    // The purchase has 数量 3 and 单价 2.5, so the analysis must name 3 × 2.5 = 7.5 as the amount,
    // beside the supplier and the voucher number typed in.
    void accountQueryAnalysesAVoucher()
    {
        TestHome home;
        windows().setSession(home.session());
        home.db().insert(QStringLiteral("采购单"), {{QStringLiteral("采购日期"), QDate(2014, 5, 1)},
                                                    {QStringLiteral("供应商名称"), QStringLiteral("甲厂")},
                                                    {QStringLiteral("数量"), 3.0}, {QStringLiteral("单价"), 2.5},
                                                    {QStringLiteral("凭证号"), QStringLiteral("C14000001")}});
        auto* w = qobject_cast<FrmFind_work*>(windows().open(QStringLiteral("FrmFind_work")));
        QVERIFY(w);
        QCOMPARE(child<QDateEdit>(w, "DT2")->date(), QDate(2014, 5, 6));
        child<QRadioButton>(w, "Opt2")->click();
        // Choosing Opt2 swaps the grids: DG2 comes up and DG1 goes, so both halves are checked.
        QVERIFY(child<DataGrid>(w, "DG2")->isVisible() && !child<DataGrid>(w, "DG1")->isVisible());
        child<QLineEdit>(w, "TxtTj")->setText(QStringLiteral("C14000001"));
        child<QPushButton>(w, "CmdFind")->click();
        QCOMPARE(child<QLabel>(w, "LabPrint")->text(),
                 QStringLiteral("分析结果： 姓名：甲厂，凭证号： C14000001 ，金额：7.5 元，此单已经打印，款项尚未被支取！。"));
        w->close();
    }

    // Four lines of one household are set up and just two may be issued: the reviewed ones without
    // a voucher. Each is worth 10 × (1.0 + 0.5) = 15, which makes the payable 30. The number from
    // 2013 must not carry on into 2014, whose first is J14000001.
    void splashIssuesTheListedLinesUnderTheYearsNumber()
    {
        TestHome home;
        const Db db = home.db();
        Session session = home.session();
        session.user = {QStringLiteral("李会计"), QStringLiteral("li"), QStringLiteral("王审核")};
        windows().setSession(session);  // the issuing window opens after the print
        // Only the voucher number, CK and 是否开单 vary between the lines; household, quantity and
        // prices stay the same, so a wrong choice of lines shows in the count and in the sum.
        auto line = [&](const QString& voucher, int ck, int issued) {
            db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("日期"), QDate(2014, 5, 1)}, {QStringLiteral("加工户"), QStringLiteral("张三")},
                                                     {QStringLiteral("加工数量"), 10.0}, {QStringLiteral("单价"), 1.0},
                                                     {QStringLiteral("提成"), 0.5}, {QStringLiteral("CK"), ck},
                                                     {QStringLiteral("是否开单"), issued}, {QStringLiteral("凭证号"), voucher}});
        };
        line(QStringLiteral("J13000007"), 1, 1);  // last year's voucher
        line(QStringLiteral("0"), 1, 0);
        line(QStringLiteral("0"), 1, 0);
        line(QStringLiteral("0"), 0, 0);  // not reviewed: not issued
        QVERIFY(testing::installLayout(QStringLiteral("加工凭证.rpt")));
        auto* kp = new FrmKp(session, QStringLiteral("生产明细账"), QStringLiteral("张三"));
        QCOMPARE(child<QLabel>(kp, "LabNumber")->text(), QStringLiteral("J14000001"));
        QCOMPARE(child<QLabel>(kp, "LabKpr")->text(), QStringLiteral("李会计"));
        // Accepts every document without a printer, so the preview takes the print as successful;
        // the database checks below look at what that leaves behind.
        report::setPrintTarget([](const report::Document&, QWidget*) { return true; });
        QPointer<FrmRpt> preview = kp->preview();
        QVERIFY(preview);
        preview->printReport();
        report::setPrintTarget({});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 凭证号 = 'J14000001' AND 是否开单 = 1")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付 WHERE 凭证号 = 'J14000001'")).toDouble(), 30.0);
        // The third field of the session's user has to arrive in 参数4 of the parameter table.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 参数4 FROM 参数传递")).toString(), QStringLiteral("王审核"));
        // The preview may already be gone after its print; the QPointer is then null and there is
        // nothing left to close.
        if (preview)
            preview->close();
        // any other kind prepares nothing
        auto* none = new FrmKp(session, QStringLiteral("其它"), QStringLiteral("张三"));
        // For a kind it does not know, preview() returns null, so callers have to test the result
        // before using it.
        QVERIFY(!none->preview());
    }
};

// Supplies main() with the application object that widgets need and runs the private slots in the
// order they are declared. As the class with Q_OBJECT is defined in a .cpp, its generated .moc has
// to be included after it.
QTEST_MAIN(TestFinanceWindows)
#include "tst_financewindows.moc"
