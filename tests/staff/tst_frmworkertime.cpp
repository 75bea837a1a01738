// The attendance entry window: initials turning into the name, "查 询"
// opening a month not yet entered, day rows marked by pictures, hours and
// day buttons, the save storing the month all or nothing, and the year
// label's calendar; an employee stored with blanks around the name.
#include <QtTest>

#include <QCalendarWidget>
#include <QComboBox>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/MessageBox.h"
#include "staff/FrmWorkertime.h"
#include "staff/StaffPickers.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
// The controls are found by object name, so a control renamed in the window makes these return
// null and the tests crash on first use.
QLineEdit* txtName(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("TxtName")); }
QPushButton* cmdFind(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdFind")); }
QPushButton* cmdFull(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdFull")); }
QPushButton* cmdSave(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdSave")); }

// Fills the window in the order a user would and ends with the click on "查 询", so callers start
// from its result. Comb1 counts from 0: month 2 selects index 1. No test deletes the returned
// window; cleanup() runs closeAllWindows() after each.
FrmWorkertime* openFor(const TestHome& home, const QString& typed, int year, int month)
{
    auto* w = new FrmWorkertime(home.session());
    w->show();
    txtName(w)->setText(typed);
    // The date's July does not matter: the month is picked on the next line, after it.
    w->months->pickDate(QDate(year, 7, 9));
    w->months->Comb1->setCurrentIndex(month - 1);
    cmdFind(w)->click();
    return w;
}
// Empty for a NULL, whatever type the engine gives it.
QString cell(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble()); }
// One string per stored row, "name|morning|afternoon|morning hours", in date order, so index 1 is
// day 2 of a single month. A NULL leaves its place empty: "张三||1|4.5" has hours in place of a
// morning mark. The query has no filter, so it suits tests that store one employee's month.
QStringList days(const Db& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 姓名, 上午, 下午, 上午工时 FROM 工时记录 ORDER BY 日期")))
        out << QStringList{r.value("姓名").toString(), cell(r.value("上午")), cell(r.value("下午")),
                           cell(r.value("上午工时"))}
                   .join('|');
    return out;
}
}  // namespace

class TestFrmWorkertime : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The script keeps messages outside the windows; a text left by an earlier test would
        // upset the comparisons here.
        msg::script::clear();
    }
    void cleanup() { testing::closeAllWindows(); }

    void monthIsEnteredAndSaved()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        // Typed in lower case while the stored initials are "ZS": the lookup has to ignore case.
        auto* w = openFor(home, QStringLiteral("zs"), 2013, 2);
        QCOMPARE(txtName(w)->text(), QStringLiteral("张三"));
        QVERIFY(cmdSave(w)->isEnabled());
        QVERIFY(!w->FrmWorkertime::picture(FrmWorkertime::Am, true).isNull());

        // Marks every half day present. Day 28, not touched again below, shows it in the stored
        // "1|1".
        cmdFull(w)->click();
        QCOMPARE(cmdFull(w)->text(), QStringLiteral("整    休"));
        // Index 0 is day 1. The click takes both halves from present to absent, so the full month
        // has to be set first.
        w->CmdRq[0]->click();  // day 1: both halves absent now
        QVERIFY(!w->isPresent(FrmWorkertime::Am, 0) && !w->isPresent(FrmWorkertime::Pm, 0));
        // Hours replace the mark for that half only: the morning is stored as NULL with 4.5 hours,
        // while the afternoon keeps its 1.
        w->toHours(FrmWorkertime::Am, 1);  // day 2 morning in hours
        w->Txt1[1]->setText(QStringLiteral("4.5"));
        txtName(w)->setText(QStringLiteral("别人"));  // the save is for the employee of "查 询"
        cmdSave(w)->click();
        QVERIFY(!cmdSave(w)->isEnabled() && !cmdFull(w)->isEnabled());
        const QStringList rows = days(db);
        // February 2013 has 28 days, and each gets a row, absent days included.
        QCOMPARE(rows.size(), 28);
        QCOMPARE(rows.at(0), QStringLiteral("张三|0|0|"));
        QCOMPARE(rows.at(1), QStringLiteral("张三||1|4.5"));
        QCOMPARE(rows.at(27), QStringLiteral("张三|1|1|"));

        // The month entered: "查 询" changes nothing and saving stays off.
        txtName(w)->setText(QStringLiteral("张三"));
        cmdFind(w)->click();
        QVERIFY(!cmdSave(w)->isEnabled());
        QVERIFY(msg::script::texts().isEmpty());
    }

    void employeeStoredWithBlanks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("blank after, name typed") << "张三 " << "张三";
        QTest::newRow("blank after, initials typed") << "张三 " << "zs";
        QTest::newRow("blanks around, typed with blanks") << " 张三 " << " 张三";
    }
    // Runs once per data row, each time on a new TestHome. The month is saved without marking any
    // day and still gives 28 rows.
    void employeeStoredWithBlanks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), stored}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        auto* w = openFor(home, typed, 2013, 2);
        QVERIFY(msg::script::texts().isEmpty());
        QCOMPARE(txtName(w)->text(), QStringLiteral("张三"));
        QVERIFY(cmdSave(w)->isEnabled());
        cmdSave(w)->click();
        const QStringList rows = days(db);
        QCOMPARE(rows.size(), 28);
        // The "|" belongs to the check: a name saved with its trailing blank would read "张三 |" and
        // fail.
        for (const QString& r : rows)
            QVERIFY(r.startsWith(QStringLiteral("张三|")));
        // Entered: a second "查 询" finds the month under the same employee.
        cmdFind(w)->click();
        QVERIFY(!cmdSave(w)->isEnabled());
        QVERIFY(msg::script::texts().isEmpty());
    }

    void findRefusals()
    {
        TestHome home;
        auto* w = new FrmWorkertime(home.session());
        w->show();
        // Neither month nor name has been set, yet the month alone is reported, so the name's
        // message must not come with it or before it.
        cmdFind(w)->click();
        QCOMPARE(msg::script::texts(), QStringList{"必须选择月份！"});
        // Messages pile up across windows, and the next comparison expects exactly one.
        msg::script::clear();
        auto* again = openFor(home, QStringLiteral("nobody"), 2013, 3);
        QCOMPARE(msg::script::texts(), QStringList{"系统中不存在此姓名，请查证！"});
        QVERIFY(!cmdSave(again)->isEnabled());
    }

    void failedSaveKeepsEverything()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        auto* w = openFor(home, QStringLiteral("ZS"), 2013, 3);
        cmdFull(w)->click();
        // The hook throws in the middle of a 31-day save, after rows have been written. An empty
        // table afterwards proves that these were rolled back.
        w->afterSavedRow = [](int row) {
            if (row == 10)
                throw DbError(QStringLiteral("网络中断"));
        };
        cmdSave(w)->click();
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().contains(QStringLiteral("网络中断")));
        QVERIFY(days(db).isEmpty());
        QVERIFY(cmdSave(w)->isEnabled());
        // Index 30 is 31 March: the marks survive the failure, so the user can save again without
        // entering them anew.
        QVERIFY(w->isPresent(FrmWorkertime::Am, 30));
        // With the hook gone the same window saves the same entries, which shows that the failure
        // left no state blocking it.
        w->afterSavedRow = nullptr;
        cmdSave(w)->click();
        QCOMPARE(days(db).size(), 31);
    }

    void calendarClickSetsTheYearOnly()
    {
        TestHome home;
        auto* w = new FrmWorkertime(home.session());
        w->show();
        staff::MonthChooser* months = w->months;
        // Index 3 is April, the month that has to survive the click on an August date.
        months->Comb1->setCurrentIndex(3);
        QTest::mouseClick(months->LabYear, Qt::LeftButton);
        QVERIFY(months->MV1->isVisible());
        // The user leafs to August 2011 and clicks the 17th.
        months->MV1->setSelectedDate(QDate(2011, 8, 17));
        // QCalendarWidget offers no call to click a day, so its inner table is used. Selecting the
        // date first makes the 17th the current cell, whose rectangle gives the point to click.
        // The locals days and cell hide the helpers of those names.
        auto* days = months->MV1->findChild<QTableView*>();
        QVERIFY(days);
        const QRect cell = days->visualRect(days->currentIndex());
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(months->LabYear->text(), QStringLiteral("2011"));
        QCOMPARE(months->Comb1->currentText(), QStringLiteral("4"));
        QCOMPARE(months->monthKey(), QStringLiteral("2011年4月"));
        QVERIFY(!months->MV1->isVisible());
    }

    void monthStoredMeanwhileElsewhere()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        auto* w = openFor(home, QStringLiteral("ZS"), 2013, 4);
        QVERIFY(cmdSave(w)->isEnabled());
        // The other workstation stores April between this window's "查 询" and its save, so the
        // enabled button rests on an outdated answer. The empty day list still stores 30 rows; a
        // second save let through would make them 60.
        AttendanceStore(home.otherWorkstation()).saveMonth(MonthEntry{QStringLiteral("张三"), 2013, 4, {}});
        cmdSave(w)->click();
        QCOMPARE(msg::script::texts(), QStringList{AttendanceStore::AlreadyEnteredMessage});
        QCOMPARE(days(db).size(), 30);
    }
};

// The test class is declared in this .cpp, so its moc output has to be included below or the
// program does not link.
QTEST_MAIN(TestFrmWorkertime)
#include "tst_frmworkertime.moc"
