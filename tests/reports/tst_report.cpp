// The print protocol on the engine under test: a print button hands its
// request (layout file, statement, values) to the print, the preview shows
// the layout over the request's rows and "打印" sends it to the print target
// (a PDF here); the preview's close empties the voucher part; the voucher
// commit runs only for the three voucher kinds; a long report shows its first
// page while the rest is laid out; the data environment runs statements (a
// group in one transaction) and built-in reports.
#include <QtTest>

#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>

#include "shell/DataEnvironment.h"
#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "core/ProgramFolder.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "core/SharedState.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {

// Prints go to a PDF file; the texts of the printed pages are kept.
struct PdfTarget {
    // Must stay declared before the file path, whose initializer calls dir.filePath(); members are
    // initialized in the order of their declaration. The folder and the PDF go away with the
    // object.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QStringList pages;
    int prints = 0;
    PdfTarget()
    {
        // The callback holds this, so the object must stay where it was built for as long as it is
        // the print target. The count rises with each print, while the page texts are those of the
        // latest one.
        report::setPrintTarget([this](const report::Document& doc, QWidget*) {
            ++prints;
            pages = doc.pageTexts();
            return report::printToPdf(doc, file);
        });
    }
    // Takes the callback out before the members it refers to are destroyed; a later print would
    // otherwise write through a dangling pointer.
    ~PdfTarget() { report::setPrintTarget({}); }
};

// The customer list over the user table: the shipped layout with real rows.
const QString CustomersSql = QStringLiteral(
    "SELECT 用户名 AS 客户编号, 姓名 AS 公司名称, 职务 AS 联系人, 职务 AS 电话, 职务 AS 传真, 职务 AS 手机, "
    "职务 AS 地址, 职务 AS Email FROM 系统人员 WHERE 用户名 <> ? ORDER BY 用户名");

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    // Follows one request through the whole path: rows read, preview shown, "打印" clicked, PDF
    // written, window gone. The statement leaves out the user bound to it, here admin, so two
    // added users give two rows.
    void printButtonPreviewsAndPrintsTheRequestRows()
    {
        TestHome home;
        home.addUser(QStringLiteral("kh1"), QStringLiteral("岚峰贸易"), QStringLiteral("x"));
        home.addUser(QStringLiteral("kh2"), QStringLiteral("澄川制衣"), QStringLiteral("x"));
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        // Set before the click, so the print goes to the PDF file and opens no printer dialog of
        // the test's own machine.
        PdfTarget target;

        FrmRpt* w = report::printRequest(nullptr, home.db(), {QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}});
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("打印预览"));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->request().file, QStringLiteral("客户资料.rpt"));
        QCOMPARE(w->rows().RecordCount(), 2);
        // A report this short is completely laid out when printRequest returns; the ten thousand
        // rows further down are not.
        QVERIFY(!w->isLayingOut());
        QVERIFY(w->findChild<QPrintPreviewWidget*>(QStringLiteral("CRViewer91")));
        auto* print = w->findChild<QPushButton*>(QStringLiteral("CmdPrint"));
        QCOMPARE(print->text(), QStringLiteral("打印"));
        // "打印" first in the row of buttons at the top left, above the pages.
        auto* viewer = w->findChild<QPrintPreviewWidget*>(QStringLiteral("CRViewer91"));
        QVERIFY(print->x() < w->findChild<QPushButton*>(QStringLiteral("CmdZoomIn"))->x());
        QVERIFY(print->geometry().bottom() < viewer->geometry().top());

        // Turns null when the window is destroyed. After the click the raw pointer w must not be
        // used again.
        QPointer<FrmRpt> guard(w);
        print->click();
        // No event loop runs at this point, so a pending deleteLater() would wait. Sending the
        // deferred delete events by hand carries it out before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QCOMPARE(target.prints, 1);
        QVERIFY(QFileInfo(target.file).size() > 0);
        QCOMPARE(target.pages.size(), 1);
        const QString page = target.pages.first();
        for (const QString& text : {QStringLiteral("客户资料"), QStringLiteral("kh1"), QStringLiteral("岚峰贸易"),
                                    QStringLiteral("kh2"), QStringLiteral("澄川制衣"), QStringLiteral("共 2 家客户"),
                                    QStringLiteral("第 1 页，共 1 页")})
            QVERIFY2(page.contains(text), qPrintable(text + QStringLiteral(" in ") + page));
        QVERIFY(!page.contains(QStringLiteral("admin")));  // the bound value selected the rows
    }

    // A home without added users has just admin, whom the statement leaves out. No rows is not an
    // error: one page is laid out with a total of 0 and no message appears.
    void emptyResultStillOpensThePreview()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        FrmRpt* w = report::printRequest(nullptr, home.db(), {QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}});
        QVERIFY(w);
        QCOMPARE(w->document().pageCount(), 1);
        QVERIFY(w->document().pageTexts().first().contains(QStringLiteral("共 0 家客户")));
        QVERIFY(msg::script::shown().isEmpty());
    }

    void eachPrintReadsItsOwnRequest()
    {
        TestHome home;
        home.addUser(QStringLiteral("kh1"), QStringLiteral("岚峰贸易"), QStringLiteral("x"));
        // The first request leaves out admin and reads kh1 alone; the second has no condition and
        // reads both. Had anything of the first request stayed behind, the second count would be
        // off.
        QCOMPARE(report::readRequest(home.db(), {QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}}).RecordCount(), 1);
        QCOMPARE(report::readRequest(home.db(), {QStringLiteral("客户资料.rpt"), QStringLiteral("SELECT 用户名 AS 客户编号 FROM 系统人员")})
                     .RecordCount(),
                 2);
        // The fields of a request reach the layout's templates.
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        const QString layout = report::layoutPath(QStringLiteral("客户资料.rpt"));
        // Adds a header section with a placeholder to the installed layout. The file has to be
        // closed before printRequest reads it, or the added text could still sit in the buffer.
        QFile f(layout);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n[report-header]\n<p>{{LabZj}}</p>\n");
        f.close();
        // The fourth part of the request maps field names to texts; LabZj there fills the
        // placeholder of the same name.
        FrmRpt* w = report::printRequest(nullptr, home.db(), {QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")},
                                                   {{QStringLiteral("LabZj"), QStringLiteral("本月新增")}}});
        QVERIFY(w);
        QVERIFY(w->document().pageTexts().first().contains(QStringLiteral("本月新增")));
        w->close();
    }

    // Ten thousand customers: the preview opens at once, shows its first page
    // while the rest is laid out, and "取消" stops the layout with the pages
    // laid out so far.
    void longReportShowsItsFirstPageAndCancelStopsIt()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        // The recursive query makes its rows without filling a table: it starts at 1 and adds one
        // while i is below the bound 10000, so the last row is 10000. The unused columns are
        // selected as empty strings because a column that the layout needs and the rows lack is an
        // error.
        const report::Request numbers{
            QStringLiteral("客户资料.rpt"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i AS 客户编号, 'Firm ' || i AS 公司名称, '' AS 联系人, '' AS 电话, '' AS 传真, '' AS 手机, "
                           "'' AS 地址, '' AS Email FROM n ORDER BY i"),
            {10000}};
        FrmRpt* w = report::printRequest(nullptr, home.db(), numbers);
        QVERIFY(w);
        // All rows are read by the time the window is returned. Just the layout is still going on.
        QCOMPARE(w->rows().RecordCount(), 10000);
        QVERIFY(w->isLayingOut());
        auto* viewer = w->findChild<QPrintPreviewWidget*>(QStringLiteral("CRViewer91"));
        auto* progress = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("CmdCancel"));
        QVERIFY(progress->isVisible() && cancel->isVisible());
        // The wait processes events, and the layout moves on while it does. Ten seconds is the
        // limit for a slow machine, not the expected time.
        QTRY_VERIFY_WITH_TIMEOUT(w->pagesShown() >= 1, 10000);
        QCOMPARE(viewer->pageCount(), w->pagesShown());
        QVERIFY(w->isLayingOut());  // the first page shows before the last is laid out
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
        // A value between 0 and 100 shows that the cancel below meets a layout that is really
        // halfway.
        QVERIFY(progress->value() < 100);

        // The cancel takes effect within the click: the next checks follow without any events
        // being processed in between.
        cancel->click();
        QVERIFY(!w->isLayingOut());
        QVERIFY(!progress->isVisible() && !cancel->isVisible());
        const int pages = w->document().pageCount();
        // Gives a layout step that was still queued the time to run. A page count that grew here
        // would mean the cancel had not stopped it.
        QTest::qWait(200);
        QCOMPARE(w->document().pageCount(), pages);
        QVERIFY(pages >= 1 && pages < w->document().plannedPages());
        QCOMPARE(viewer->pageCount(), pages);
        // The page footer keeps the planned total, not the number of pages laid out before the
        // cancel, so the first page reads the same as in a finished report.
        QVERIFY(w->document().pageTexts().first().contains(
            QStringLiteral("第 1 页，共 %1 页").arg(w->document().plannedPages())));
        w->close();
    }

    // The three rows fail at different points: reading the rows, finding the layout, and matching
    // the layout's columns with the rows. The text column is only a part that the message must
    // contain.
    void failuresAreShownAndNothingOpens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Plain string literals work here because QtTest turns them into a QString from UTF-8 when
        // they are streamed into a row.
        QTest::newRow("statement") << "SELECT nothing FROM 没有的表" << "客户资料.rpt" << "打开记录集错误" << "错误描述:";
        QTest::newRow("missing layout") << "SELECT 用户名 FROM 系统人员" << "没有.rpt" << "打印预览" << "没有.rpt";
        // Blank cells and a total of 0 would print without a word.
        QTest::newRow("column the rows lack")
            << "SELECT 用户名 AS 客户编号, 姓名 AS 公司名称 FROM 系统人员" << "客户资料.rpt" << "打印预览"
            << "CReport/客户资料.rpt\n列“联系人”不在要打印的数据中";
    }

    void failuresAreShownAndNothingOpens()
    {
        QFETCH(QString, sql);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        TestHome home;
        // Installed for the "missing layout" row as well; that row still fails because it asks for
        // a different file name.
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        // A failure is answered with a null pointer after the message is shown, so a caller has to
        // test the result before using the window.
        QVERIFY(!report::printRequest(nullptr, home.db(), {file, sql}));
        QVERIFY(!testing::openWindow<FrmRpt>());
        // Exactly one message: a failed request must not be reported a second time on its way out.
        QCOMPARE(msg::script::shown().size(), 1);
        QCOMPARE(msg::script::shown().first().caption, caption);
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::Critical);
        QVERIFY2(msg::script::shown().first().text.contains(text), qPrintable(msg::script::shown().first().text));
    }

    void requestCommitRunsBetweenDialogAndPaper_data()
    {
        QTest::addColumn<bool>("withCommit");
        QTest::newRow("voucher request") << true;
        QTest::newRow("plain request") << false;
    }

    // Each callback notes how many prints had been made when it ran. "commit:0" therefore means
    // before the paper and "after:1" after it, which a plain list of names could not tell.
    void requestCommitRunsBetweenDialogAndPaper()
    {
        QFETCH(bool, withCommit);
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        PdfTarget target;
        QStringList calls;
        report::Request request{QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}};
        // Without these three the request is a plain one, and its click must print without calling
        // anything. The lambdas refer to locals of this test, which outlive the click below.
        if (withCommit) {
            request.billKind = QStringLiteral("加工单");
            request.commit = [&] { calls << QStringLiteral("commit:") + QString::number(target.prints); };
            request.afterPrint = [&] { calls << QStringLiteral("after:") + QString::number(target.prints); };
        }
        FrmRpt* w = report::printRequest(nullptr, home.db(), request);
        QVERIFY(w);
        w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
        QCOMPARE(target.prints, 1);
        // The commit comes before the print, the issuing window after it.
        const QStringList expected =
            withCommit ? QStringList{QStringLiteral("commit:0"), QStringLiteral("after:1")} : QStringList{};
        QCOMPARE(calls, expected);
    }

    // Opens a voucher preview, closes it unprinted, then prints an ordinary request. A commit left
    // over from the first would run with the second print and raise the count.
    void closingAVoucherPreviewCommitsNothing()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        PdfTarget target;
        int commits = 0;
        const report::Request customers{QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}};
        // A copy, so that the bill kind and the commit are set on the voucher alone and the
        // customers request stays plain.
        report::Request voucher = customers;
        voucher.billKind = QStringLiteral("加工单");
        voucher.commit = [&] { ++commits; };
        report::printRequest(nullptr, home.db(), voucher)->close();

        // The next print is a plain print.
        report::printRequest(nullptr, home.db(), customers)
            ->findChild<QPushButton*>(QStringLiteral("CmdPrint"))
            ->click();
        // One print and no commit: closing ran nothing, and the commit did not pass to the next
        // request.
        QCOMPARE(commits, 0);
        QCOMPARE(target.prints, 1);
    }

    void failedCommitPrintsNothing()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("客户资料.rpt")));
        PdfTarget target;
        // The empty braces are the request's fields, which have to be given so that the bill kind
        // can follow in its place.
        report::Request request{QStringLiteral("客户资料.rpt"), CustomersSql, {QStringLiteral("admin")}, {},
                                QStringLiteral("采购单")};
        // The commit runs before the print, so an exception here must keep the paper from coming
        // out: a printed voucher without its stored record would be the result otherwise.
        request.commit = [] { throw DbError(QStringLiteral("磁盘已满"), QStringLiteral("9002")); };
        FrmRpt* w = report::printRequest(nullptr, home.db(), request);
        w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
        QCOMPARE(target.prints, 0);
        // The preview stays open after the failure, unlike after a successful print, which closes
        // it.
        QVERIFY(w->isVisible());
        // The message joins both arguments of the DbError, first the description and then the
        // code.
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("错误描述:磁盘已满\n;错误代码:9002")});
    }

    void dataEnvironmentRunsStatementsAndCommands()
    {
        TestHome home;
        home.addUser(QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("x"));
        DataEnvironment& de = Data1();
        QVERIFY(de.command(QStringLiteral("cmdworkjl")));
        // Commands are found without regard to case, and the answer carries the registered
        // spelling. An unknown name gives null, as the next check shows.
        QCOMPARE(de.command(QStringLiteral("CMDWORKJL"))->name, QStringLiteral("CmdWorkJl"));
        QVERIFY(!de.command(QStringLiteral("CmdNone")));

        // run() returns the number of rows changed, here the one user.
        QCOMPARE(de.run(QStringLiteral("UPDATE 系统人员 SET 职务 = ? WHERE 用户名 = ?"),
                        {QStringLiteral("经理"), QStringLiteral("u1")}),
                 1);
        QVERIFY(!de.conn.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, de.run(QStringLiteral("UPDATE 没有的表 SET a = 1")));
        // run() closes the connection on the way out of an exception too, so a failed statement
        // doesn't leave it open for the next one.
        QVERIFY(!de.conn.isOpen());

        QVERIFY(de.setCommandText(QStringLiteral("cmdworkjl"),
                                  QStringLiteral("SELECT 姓名, 职务 FROM 系统人员 WHERE 用户名 = ?")));
        // Unlike run(), runCommand() is followed by a Close() in the caller. The rows are read
        // after that Close(), so the result doesn't depend on the open connection.
        const ResultSet rows = de.runCommand(QStringLiteral("CmdWorkJl"), {QStringLiteral("u1")});
        de.conn.Close();
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("职务")).toString(), QStringLiteral("经理"));
        // A value with a quote is data, never SQL.
        QCOMPARE(de.runCommand(QStringLiteral("CmdWorkJl"), {QStringLiteral("u1' OR '1'='1")}).RecordCount(), 0);
        de.conn.Close();
        // Replaces the statement set above, which would otherwise stay on the environment that
        // Data1() hands out by reference and reach later users of this command.
        de.setCommandText(QStringLiteral("CmdWorkJl"), QStringLiteral("select * from 工时记录"));
    }

    // The attendance summary replaces a month with a delete and an insert: a
    // group keeps both, or neither when a statement fails.
    void statementGroupKeepsAllOrNothing()
    {
        TestHome home;
        home.addUser(QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("x"));
        const Db db = home.db();
        const QString select = QStringLiteral("SELECT COUNT(*) FROM 系统人员 WHERE 用户名 = ?");
        DataEnvironment& de = Data1();
        // The delete succeeds and the insert then fails on a table that doesn't exist. The
        // exception leaves runGroup(), so the caller learns of it.
        QVERIFY_THROWS_EXCEPTION(DbError, de.runGroup([](DataEnvironment::Connection& c) {
            c.Execute(QStringLiteral("DELETE FROM 系统人员 WHERE 用户名 = ?"), {QStringLiteral("u1")});
            c.Execute(QStringLiteral("INSERT INTO 没有的表 (a) VALUES (?)"), {1});
        }));
        QVERIFY(!de.conn.isOpen());
        // Read through the home's own Db and not through the group's connection: the user is back,
        // so the delete was undone.
        QCOMPARE(db.scalar(select, {QStringLiteral("u1")}).toInt(), 1);

        // The same delete with a second statement that works. Now both changes have to be there:
        // u1 is gone and admin has the new post.
        de.runGroup([](DataEnvironment::Connection& c) {
            c.Execute(QStringLiteral("DELETE FROM 系统人员 WHERE 用户名 = ?"), {QStringLiteral("u1")});
            c.Execute(QStringLiteral("UPDATE 系统人员 SET 职务 = ? WHERE 用户名 = ?"),
                      {QStringLiteral("经理"), QStringLiteral("admin")});
        });
        QVERIFY(!de.conn.isOpen());
        QCOMPARE(db.scalar(select, {QStringLiteral("u1")}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 职务 FROM 系统人员 WHERE 用户名 = ?"), {QStringLiteral("admin")}).toString(),
                 QStringLiteral("经理"));
    }

    void builtInReportShowsItsCommandRows()
    {
        TestHome home;
        const Db db = home.db();
        // The table is created only where the home's database lacks it, so the test runs with
        // either.
        if (!db.tableExists(QStringLiteral("工时汇总")))
            db.exec(QStringLiteral("CREATE TABLE 工时汇总 (姓名 varchar(50), 月份 varchar(20), 月度汇总 varchar(255))"));
        db.exec(QStringLiteral("INSERT INTO 工时汇总 (姓名, 月份, 月度汇总) VALUES (?, ?, ?)"),
                {QStringLiteral("李四"), QStringLiteral("2013年3月"), QStringLiteral("累计工作：31天+0小时")});
        PdfTarget target;
        DataEnvironment& de = Data1();
        // The report's name is given in lower case. Its rows come from the table filled above, not
        // from a request built here.
        FrmRpt* w = de.showReport(nullptr, QStringLiteral("dworkcount"));
        QVERIFY(w);
        QVERIFY(de.conn.isOpen());  // open while the report is shown
        w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
        // The click prints and ends the preview, and with it the connection that was held open for
        // the report.
        QVERIFY(!de.conn.isOpen());
        QCOMPARE(target.prints, 1);
        // value(0) gives an empty text when nothing was printed, so the loop fails with a message
        // where first() would be invalid on an empty list.
        const QString page = target.pages.value(0);
        for (const QString& text : {QStringLiteral("员工考勤汇总表"), QStringLiteral("月度汇总"), QStringLiteral("李四"),
                                    QStringLiteral("2013年3月"), QStringLiteral("累计工作：31天+0小时"),
                                    QStringLiteral("第 1 页 / 共 1 页")})
            QVERIFY2(page.contains(text), qPrintable(text));

        // A built-in report without its layout yet, and an unknown one.
        QVERIFY(!de.showReport(nullptr, QStringLiteral("NoSuchReport")));
        // A report that can't be shown must not leave the connection open, since there is no
        // preview whose end would close it.
        QVERIFY(!de.conn.isOpen());
        QCOMPARE(msg::script::shown().last().caption, QStringLiteral("打开记录集错误"));
    }
};

// Starts a QApplication, which the preview windows and their buttons need.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
