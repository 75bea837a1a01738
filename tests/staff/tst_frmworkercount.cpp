// The attendance summary window: one employee's month with its sentence and
// marks, the all-employees run on this workstation's rows, and the two
// previews printing what the lists show, the hints in the main window's
// status bar. Also the wages window's print.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "all/Windows.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "staff/FrmWorkerCount.h"
#include "staff/Frmdc.h"
#include "staff/RegisterWindows.h"
#include "staff/StaffPickers.h"
#include "support/TestWindows.h"
#include "support/Rows.h"

using namespace cc;
using testing::addStaff;
using testing::TestHome;

namespace {
// Lookups by object name, which give null when the window has no such control.
QPushButton* cmdFind(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdFind")); }
QPushButton* cmdPrint(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdPrint")); }
DataGrid* dataGrid1(QWidget* w) { return w->findChild<DataGrid*>(QStringLiteral("DataGrid1")); }
DataGrid* dataGrid2(QWidget* w) { return w->findChild<DataGrid*>(QStringLiteral("DataGrid2")); }
QPlainTextEdit* labCount(QWidget* w) { return w->findChild<QPlainTextEdit*>(QStringLiteral("LabCount")); }
QLabel* labName(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("LabName")); }
QLabel* labYf(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("LabYf")); }
QLineEdit* txtName(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("TxtName")); }

// A March 2013 for the employee: all present, evening overtime on day 1.
void fullMarch(const Db& db, const QString& name, const QString& evening)
{
    // March has 31 days, so with both halves of each day present the month comes to 31 working
    // days, 15.5 in the mornings and 15.5 in the afternoons.
    QList<DayEntry> days(31);
    for (DayEntry& d : days)
        d = DayEntry{{false, true, {}}, {false, true, {}}, {}, {}};
    // An empty text stands for no overtime. With "1.2" the whole month's overtime is that of the
    // first day.
    days[0].eveningText = evening;
    AttendanceStore(db).saveMonth(MonthEntry{name, 2013, 3, days});
}
// Opens the window through the registry, as the program does, and sets it to March 2013. The
// caller must have given the registry a session first, directly or by showing the main window.
FrmWorkerCount* openWindow()
{
    registerStaffWindows();
    auto* w = qobject_cast<FrmWorkerCount*>(windows().open(QStringLiteral("FrmWorkerCount")));
    Q_ASSERT(w);
    w->months->pickDate(QDate(2013, 1, 1));
    // The list of months counts from 0, so index 2 is March.
    w->months->Comb1->setCurrentIndex(2);
    return w;
}
// Returns the text of all pages of the open preview, or an empty string if there is none. It
// closes the preview, so that the next call cannot read an earlier print.
QString previewText()
{
    auto* preview = testing::openWindow<FrmRpt>();
    if (!preview)
        return {};
    const QString text = preview->document().pageTexts().join('\n');
    preview->close();
    return text;
}
}  // namespace

// The window registry, the message script and the print target outlive a single test. Each test
// therefore sets the session it needs and puts back what it changed for the others.
class TestFrmWorkerCount : public QObject {
    Q_OBJECT
private slots:
    // Messages recorded by an earlier test would otherwise turn up in the list that the
    // all-employees test compares.
    void init() { msg::script::clear(); }
    void cleanup()
    {
        testing::closeAllWindows();
    }

    void oneEmployeeAndHisPrint()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addStaff(db, "张三", "ZS");
        addStaff(db, "李四", "LS");
        fullMarch(db, "张三", "1.2");
        auto* w = openWindow();
        // Initials typed in small letters are replaced by the employee's name, but not before the
        // typing pause ends. Replacing them at once would disturb someone who is still typing.
        txtName(w)->setText(QStringLiteral("zs"));
        QCOMPARE(txtName(w)->text(), QStringLiteral("zs"));  // not inside the keystroke
        TypingPause::flushAll();
        QCOMPARE(txtName(w)->text(), QStringLiteral("张三"));
        cmdFind(w)->click();
        // The window has two grids and shows one at a time: the days of one employee or the
        // summary of all.
        QVERIFY(dataGrid1(w)->isVisible() && !dataGrid2(w)->isVisible());
        QCOMPARE(w->Adodc1->count(), 31);
        QCOMPARE(dataGrid1(w)->text(0, QStringLiteral("上午")), QStringLiteral("半天"));
        const QString summary =
            QStringLiteral("2013年3月累计工作：31天+0小时；累计加班：1.2个小时（其中午班0个小时，晚班1.2个小时）。");
        QCOMPARE(labCount(w)->toPlainText(), summary);
        QCOMPARE(labName(w)->text(), QStringLiteral("员工：张三"));
        QCOMPARE(labYf(w)->text(), QStringLiteral("2013年3月份工作情况："));
        QCOMPARE(w->workDays(), QStringLiteral("31"));

        // Another name typed since: the print is still 张三's month.
        txtName(w)->setText(QStringLiteral("李四"));
        // The print must follow the last search and not the name box, which by now holds another
        // name.
        cmdPrint(w)->click();
        const QString page = previewText();
        for (const QString& text : {QStringLiteral("员工考勤表"), QStringLiteral("张三"), QStringLiteral("√"),
                                    QStringLiteral("上午：15.5"), QStringLiteral("下午：15.5"),
                                    QStringLiteral("总结：") + summary, QStringLiteral("2013-03-31")})
            QVERIFY2(page.contains(text), qPrintable(text));
        QVERIFY(!page.contains(QStringLiteral("李四")));

        // An employee without rows: the print shows no other employee's totals.
        cmdFind(w)->click();
        QCOMPARE(labCount(w)->toPlainText(), QStringLiteral("查不到相关工作记录！"));
        cmdPrint(w)->click();
        const QString empty = previewText();
        QVERIFY(empty.contains(QStringLiteral("上午：0")) && empty.contains(QStringLiteral("下午：0")));
        // This word begins the sentence of a month with records, so its absence shows that 张三's
        // summary was dropped too.
        QVERIFY(!empty.contains(QStringLiteral("累计")));
    }

    // The map format turns 0 into the text given for it, while null gives an empty string and is
    // not treated as 0.
    void marksOfHalfDaysInHoursAndAbsent()
    {
        QCOMPARE(report::formatValue(QVariant(0), QStringLiteral("map:1=√;0=计工时")), QStringLiteral("计工时"));
        QCOMPARE(report::formatValue(QVariant(), QStringLiteral("map:1=√;0=计工时")), QString());
    }

    // The detail list opens empty but with its headings.
    void detailListOpensWithHeadings()
    {
        TestHome home;
        windows().setSession(home.session());
        auto* w = openWindow();
        DataGrid* list = dataGrid1(w);
        QVERIFY(list->isVisible() && list->horizontalHeader()->isVisible());
        // Headings must be there without any row, so the columns cannot depend on a search having
        // been made.
        QCOMPARE(list->shownColumns().size(), 10);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
        QCOMPARE(list->model()->rowCount(), 0);
    }

    void allEmployeesRunOnThisWorkstation()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addStaff(db, "张三", "ZS");
        addStaff(db, "李四", "LS");
        fullMarch(db, "张三", "");
        // Rows of another window's run stay whatever this one does.
        const QString other = AttendanceStore::newRun();
        AttendanceStore(db).runAll(QStringLiteral("2013年3月"), other);
        auto* w = openWindow();
        // The name box is empty, which makes the search button run the summary for all employees.
        cmdFind(w)->click();
        QVERIFY(dataGrid2(w)->isVisible() && !dataGrid1(w)->isVisible());
        QCOMPARE(w->Adodc2->count(), 2);
        QCOMPARE(w->Adodc2->value(1, QStringLiteral("月度汇总")).toString(), QStringLiteral("查无相关工作记录！"));
        // The label names the last employee with records; 李四 follows in the list but has none.
        QCOMPARE(labName(w)->text(), QStringLiteral("员工：张三"));
        // The sentence shows whole: wrapped within its column, its row tall enough.
        DataGrid* list = dataGrid2(w);
        // Lets the event loop run, so that pending layout and row heights are settled before they
        // are measured.
        QTest::qWait(20);
        const int column = list->columnOf(QStringLiteral("月度汇总"));
        // The room for text is the column width less the margin that Qt's item views keep on each
        // side, the style's focus margin plus one pixel.
        const int room = list->columnWidth(column) - 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        // The height of 10000 is just a generous limit, so the width alone decides where the
        // sentence wraps and the result gives the height it needs.
        const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap,
                                                              list->text(0, QStringLiteral("月度汇总")));
        QVERIFY2(needed.width() <= room && needed.height() <= list->rowHeight(0),
                 qPrintable(QStringLiteral("%1x%2 needed in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room)
                                .arg(list->rowHeight(0))));

        // The same month in the same window is refused with a message, and the two rows already
        // listed stay as they are.
        cmdFind(w)->click();
        QCOMPARE(msg::script::texts(), QStringList{"目前已经对2013年3月做过统计，请勿重复操作！"});
        QCOMPARE(w->Adodc2->count(), 2);

        cmdPrint(w)->click();
        const QString page = previewText();
        QVERIFY(page.contains(QStringLiteral("员工考勤汇总表")));
        QVERIFY(page.contains(QStringLiteral("累计工作：31天+0小时，累计加班：0个小时（其中午班0个小时晚班，0个小时）。")));
        // One employee of two has no records. A second notice would mean that rows of the other
        // run had reached the print.
        QCOMPARE(page.count(QStringLiteral("查无相关工作记录！")), 1);

        // Closing the window deletes its own rows only; opening it again
        // starts a run of its own with none.
        const QString run = w->run();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总 WHERE 工作站 = ?"), {run}).toInt(), 2);
        w->close();
        // Tries again for a while, as the rows need not be gone the moment close returns.
        QTRY_COMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总 WHERE 工作站 = ?"), {run}).toInt(), 0);
        QVERIFY(openWindow()->run() != run);
        // Both rows of the other run are still there after this window has closed and another has
        // opened.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总 WHERE 工作站 = ?"), {other}).toInt(), 2);
    }

    // Moves the pointer over four places in turn and reads panel 3 each time. The bare part of the
    // bar has to clear the hint that the button beside it left.
    void hintsReachStatusPanelThree()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, "张三", "ZS");
        fullMarch(db, "张三", "");
        MainFrm* main = MainFrm::showMain(home.session());
        auto* w = openWindow();
        cmdFind(w)->click();  // empty name box: the summary list is shown
        QVERIFY(dataGrid2(w)->isVisible());
        QWidget* topBar = cmdFind(w)->parentWidget();
        // A point near the right edge at half height. The check below makes sure that no control
        // lies there, or the step over the bare bar would test that control instead.
        const QPoint bare(topBar->width() - 5, topBar->height() / 2);
        QCOMPARE(topBar->childAt(bare), nullptr);
        // Sends the move straight to the widget, so the test does not depend on where the real
        // pointer is. The position is local to the target and is mapped for the global one.
        const auto pointerOver = [](QWidget* target, QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
        };
        pointerOver(cmdFind(w), cmdFind(w)->rect().center());
        QCOMPARE(main->statusText(3), FrmWorkerCount::FindHint);
        pointerOver(topBar, bare);
        QCOMPARE(main->statusText(3), QString());
        // Scrolling widgets such as this one receive mouse events on their viewport, so the move
        // has to go there and not to the widget itself.
        pointerOver(labCount(w)->viewport(), QPoint(5, 5));
        QCOMPARE(main->statusText(3), FrmWorkerCount::SummaryHint);
        pointerOver(dataGrid2(w)->viewport(), QPoint(5, 5));
        QCOMPARE(main->statusText(3), FrmWorkerCount::FindHint);
    }

    // The hint belongs to the window: it goes when the window closes, and the
    // next window opened (用户管理) does not show it.
    void hintGoesWhenTheWindowCloses()
    {
        TestHome home;
        MainFrm* main = MainFrm::showMain(home.session());
        auto* w = openWindow();
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), cmdFind(w)->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cmdFind(w), &move);
        QCOMPARE(main->statusText(3), FrmWorkerCount::FindHint);
        // Turns null when the window is destroyed, which tells a deleted window from one that is
        // merely hidden.
        QPointer<FrmWorkerCount> guard(w);
        w->close();
        // A deferred delete waits for the event loop, which does not run inside the test function,
        // so it is delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        // The panel goes back to its greeting, not to an empty text as it does over the bare bar.
        QCOMPARE(main->statusText(3), QStringLiteral("欢迎使用澄川软件！"));
        cc::registerAllWindows();
        QVERIFY(windows().open(QStringLiteral("FrmYhgl")));
        QCOMPARE(main->statusText(3), QStringLiteral("欢迎使用澄川软件！"));
    }

    // Printing before any search must work on totals that were never filled: the footer shows 0
    // and the sentence stays empty after its label.
    void printRightAfterOpening()
    {
        TestHome home;
        windows().setSession(home.session());
        auto* w = openWindow();
        cmdPrint(w)->click();
        const QString page = previewText();
        QVERIFY(page.contains(QStringLiteral("上午：0")));
        QVERIFY(page.contains(QStringLiteral("总结：")));
    }

    void wagesWindowPrintsTwoLinesPerClick()
    {
        TestHome home;
        windows().setSession(home.session());
        home.addUser(QStringLiteral("boss"), QStringLiteral("老板"), QStringLiteral("pw"));
        QList<QStringList> printed;
        // Takes the documents in place of the printer and reports success by returning true. The
        // function refers to the local list, so it has to be removed before this test ends.
        report::setPrintTarget([&](const report::Document& doc, QWidget*) {
            printed << doc.pageTexts();
            return true;
        });
        registerStaffWindows();
        auto* w = qobject_cast<Frmdc*>(windows().open(QStringLiteral("Frmdc")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Form1"));
        // Worked out from the table, so the test does not rely on which user the test database
        // lists first.
        const QString first = db1stUser(home);
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        report::setPrintTarget({});
        QCOMPARE(printed.size(), 2);
        // Two clicks give two separate prints with the same text, so nothing is carried over from
        // the first into the second.
        QCOMPARE(printed.at(0), printed.at(1));
        QVERIFY(printed.at(0).join('\n').contains(QStringLiteral("用户名          姓名")));
        QVERIFY(printed.at(0).join('\n').contains(first));
        w->findChild<QPushButton*>(QStringLiteral("cmdRun"))->click();
        QVERIFY(!w->isVisible());
    }

private:
    // Builds the line the print is expected to contain for the user with the lowest id. The gap
    // between the two values is part of the comparison and must match the print exactly.
    static QString db1stUser(const TestHome& home)
    {
        const QVariantMap u = home.db().firstRow(
            home.db().firstRowOnly(QStringLiteral("SELECT 用户名, 姓名 FROM 系统人员 ORDER BY id")));
        return u.value("用户名").toString() + QStringLiteral("         ") + u.value("姓名").toString();
    }
};

QTEST_MAIN(TestFrmWorkerCount)
#include "tst_frmworkercount.moc"
