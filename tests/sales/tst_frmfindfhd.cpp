// The delivery note query: its filters with the sum label and the print
// button, the month asked for first, and the print of the last query's
// condition whatever the filters show by then.
#include <QtTest>

#include "core/BackgroundRead.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ProgramFolder.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "reports/ReportLayout.h"
#include "reports/Report.h"
#include "sales/DeliveryNoteStore.h"
#include "sales/FrmFindFhd.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Two notes fall in March 2013, one unpaid (1500) and one paid (234.5), and together they make
// 1734.5. The November note is there to be left out, and it shares its purchaser with the second
// March note.
void addNotes(const Db& db)
{
    const DeliveryNoteStore store(db);
    // The first flag is 是否含税 and the second 是否付款, so this note includes tax and is not yet paid.
    store.add({QDate(2013, 3, 5), QStringLiteral("ABC Trading"), 1500, true, false});
    store.add({QDate(2013, 3, 9), QStringLiteral("乙公司"), 234.5, false, true});
    store.add({QDate(2013, 11, 20), QStringLiteral("乙公司"), 99, false, true});
}

// The dialog opens on the current year with no month chosen, so both are set here to reach the
// notes of 2013. The purchaser and the check boxes stay as they open, and the query is left for
// the caller to run.
FrmFindFhd* openQuery(const TestHome& home, const QString& month)
{
    auto* w = new FrmFindFhd(home.session());
    w->show();
    testing::child<QComboBox>(w, "CombNf")->setCurrentText(QStringLiteral("2013年"));
    testing::child<QComboBox>(w, "CombYf")->setCurrentText(month);
    return w;
}

}  // namespace

// Each test runs against its own TestHome. The windows are not deleted by the tests that open
// them; cleanup closes them after each test or data row, also when a check has failed.
class TestFrmFindFhd : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    void opening()
    {
        TestHome home;
        auto* w = new FrmFindFhd(home.session());
        w->show();
        QCOMPARE(testing::child<QComboBox>(w, "CombNf")->currentText(), QStringLiteral("%1年").arg(QDate::currentDate().year()));
        QCOMPARE(testing::child<QComboBox>(w, "CombNf")->itemText(0), QStringLiteral("2011年"));
        // Index -1 means that no month is selected, which is what makes the query below refuse to
        // run.
        QCOMPARE(testing::child<QComboBox>(w, "CombYf")->currentIndex(), -1);
        QVERIFY(!testing::child<QPushButton>(w, "CmdPrint")->isEnabled());
        QCOMPARE(testing::child<QLabel>(w, "LabCount")->text(), QStringLiteral("合计："));
        // Clearing the recorded messages first ensures that the list compared below comes from
        // this click alone.
        script::clear();
        testing::child<QPushButton>(w, "CmdFind")->click();
        QCOMPARE(script::texts(), QStringList{"请先选择月份！"});
        // The refused query must leave printing disabled, as there is no condition to print yet.
        QVERIFY(!testing::child<QPushButton>(w, "CmdPrint")->isEnabled());
    }

    // With neither box checked the query lists unpaid notes, not all of them. The purchaser must
    // match in full, so ABC does not find ABC Trading. When no note is found the label leaves the
    // amount blank instead of showing 0.
    void filters_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("purchaser");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("label");
        QTest::newRow("all of March") << "3月" << "" << true << false << 2 << "合计：1734.5元整";
        QTest::newRow("unpaid only") << "3月" << "" << false << false << 1 << "合计：1500元整";
        QTest::newRow("paid only") << "3月" << "" << false << true << 1 << "合计：234.5元整";
        QTest::newRow("name is exact") << "3月" << "ABC" << true << false << 0 << "合计：元整";
        QTest::newRow("full name") << "3月" << "ABC Trading" << true << false << 1 << "合计：1500元整";
        QTest::newRow("empty month") << "4月" << "" << true << false << 0 << "合计：元整";
    }
    void filters()
    {
        QFETCH(QString, month);
        QFETCH(QString, purchaser);
        QFETCH(bool, all);
        QFETCH(bool, paid);
        QFETCH(int, rows);
        QFETCH(QString, label);
        TestHome home;
        addNotes(home.db());
        FrmFindFhd* w = openQuery(home, month);
        testing::child<QLineEdit>(w, "TxtLtd")->setText(purchaser);
        if (paid)
            testing::child<QCheckBox>(w, "ChkFk")->setChecked(true);
        // This goes through a real mouse press and release in the middle of the box, where the
        // other tests call click() directly.
        if (all)
            QTest::mouseClick(testing::child<QCheckBox>(w, "ChkAll"), Qt::LeftButton, {}, testing::child<QCheckBox>(w, "ChkAll")->rect().center());
        QCOMPARE(testing::child<QCheckBox>(w, "ChkFk")->isEnabled(), !all);  // 本月全部 takes the paid filter away
        script::clear();
        testing::child<QPushButton>(w, "CmdFind")->click();
        TypingPause::flushAll();  // the list and its sum read off the window's thread
        QCOMPARE(script::texts(), QStringList{});
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->source()->count(), rows);
        QCOMPARE(testing::child<QLabel>(w, "LabCount")->text(), label);
        // Printing is offered only for a result that has rows, so the empty March and April
        // results keep the button disabled.
        QCOMPARE(testing::child<QPushButton>(w, "CmdPrint")->isEnabled(), rows > 0);
    }

    void listShowsAmountsAndFlags()
    {
        TestHome home;
        addNotes(home.db());
        FrmFindFhd* w = openQuery(home, QStringLiteral("3月"));
        testing::child<QCheckBox>(w, "ChkAll")->click();
        testing::child<QPushButton>(w, "CmdFind")->click();
        TypingPause::flushAll();
        // The list shows amounts as currency with grouping and two decimals, unlike the sum label,
        // which shows the plain number. Row 0 is the note of 5 March and row 1 that of 9 March.
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->text(0, QStringLiteral("总金额")), QStringLiteral("￥1,500.00"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->text(1, QStringLiteral("总金额")), QStringLiteral("￥234.50"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->text(0, QStringLiteral("是否含税")), QStringLiteral("是"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->text(0, QStringLiteral("是否付款")), QStringLiteral("否"));
    }

    void customerPopUp()
    {
        TestHome home;
        // The names hold Chinese characters, so they are decoded as UTF-8; Latin-1 would garble
        // them.
        for (const char* name : {"ABC Trading", "ABC Export", "乙公司"})
            home.db().insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QString::fromUtf8(name)}});
        FrmFindFhd* w = openQuery(home, QStringLiteral("3月"));
        QVERIFY(!testing::child<DataGrid>(w, "DataGrid2")->isVisible());
        testing::child<QLineEdit>(w, "TxtLtd")->setText(QStringLiteral("ABC"));
        QVERIFY(!testing::child<DataGrid>(w, "DataGrid2")->isVisible());  // not inside the keystroke: after the typing pause
        TypingPause::flushAll();
        QVERIFY(testing::child<DataGrid>(w, "DataGrid2")->isVisible());
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 2);
        // Two customers contain ABC, listed in the order they were added, so row 1 is ABC Export.
        emit testing::child<DataGrid>(w, "DataGrid2")->rowDoubleClicked(1);
        QCOMPARE(testing::child<QLineEdit>(w, "TxtLtd")->text(), QStringLiteral("ABC Export"));
        // Taking over the name changes the text of the box, and ABC Export itself matches a
        // customer. Flushing once more proves that the list does not pop up again for the name
        // just chosen.
        TypingPause::flushAll();
        QVERIFY(!testing::child<DataGrid>(w, "DataGrid2")->isVisible());
    }

    // The typed text may stand anywhere in the name, as 公司 shows. The lists are compared in order,
    // so the expected names follow the order of insertion.
    void customerFilterTakesTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("latin") << "ABC" << QStringList{"ABC Trading", "ABC Export"};
        QTest::newRow("chinese") << "公司" << QStringList{"乙公司", "A_B公司", "50%折扣公司"};
        // As a wildcard, a lone percent sign would list all six customers.
        QTest::newRow("percent is a character") << "%" << QStringList{"50%折扣公司"};
        QTest::newRow("underscore is a character") << "A_B" << QStringList{"A_B公司"};
        QTest::newRow("percent, three characters") << "0%折" << QStringList{"50%折扣公司"};
        QTest::newRow("nothing matches") << "丙" << QStringList{};
    }
    void customerFilterTakesTextAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        TestHome home;
        // AxB is listed in no row: it is there for A_B, which would also match it if the
        // underscore stood for any character.
        for (const char* name : {"ABC Trading", "ABC Export", "乙公司", "A_B公司", "50%折扣公司", "AxB"})
            home.db().insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QString::fromUtf8(name)}});
        FrmFindFhd* w = openQuery(home, QStringLiteral("3月"));
        // Typed a character at a time: only the final text's list is shown.
        for (int len = 1; len <= typed.size(); ++len)
            testing::child<QLineEdit>(w, "TxtLtd")->setText(typed.left(len));
        // No flush happens between the keystrokes, so the shorter texts must leave no trace in the
        // list read below.
        TypingPause::flushAll();
        QStringList shown;
        for (int r = 0; r < testing::child<DataGrid>(w, "DataGrid2")->source()->count(); ++r)
            shown << testing::child<DataGrid>(w, "DataGrid2")->source()->value(r, QStringLiteral("公司名称")).toString();
        QCOMPARE(shown, listed);
    }

    void printKeepsTheQueriedCondition()
    {
        TestHome home;
        // The preview needs the report layout, so it is installed before the window opens, and the
        // test stops here if that fails.
        QVERIFY(testing::installLayout(QStringLiteral("发货单.rpt")));
        addNotes(home.db());
        FrmFindFhd* w = openQuery(home, QStringLiteral("3月"));
        testing::child<QCheckBox>(w, "ChkAll")->click();
        testing::child<QPushButton>(w, "CmdFind")->click();
        TypingPause::flushAll();
        // The filters change after the query: the print still follows the query.
        testing::child<QComboBox>(w, "CombYf")->setCurrentText(QStringLiteral("11月"));
        // The second click unchecks the box. A query with the filters as they now stand would find
        // nothing, since the only November note is paid, so the two rows below can come only from
        // the earlier query.
        testing::child<QCheckBox>(w, "ChkAll")->click();
        testing::child<QLineEdit>(w, "TxtLtd")->setText(QStringLiteral("乙公司"));
        script::clear();
        testing::child<QPushButton>(w, "CmdPrint")->click();
        // Read off the window's thread: the button waits for the preview.
        QVERIFY(!testing::child<QPushButton>(w, "CmdPrint")->isEnabled());
        // Settling lets the background read finish, after which the preview is open and the button
        // is enabled again.
        BackgroundRead::settle();
        QVERIFY(testing::child<QPushButton>(w, "CmdPrint")->isEnabled());
        QCOMPARE(script::texts(), QStringList{});
        auto* preview = testing::openWindow<FrmRpt>();
        // The pointer is checked before use, so a preview that did not open fails the test instead
        // of crashing it.
        QVERIFY(preview);
        QCOMPARE(preview->request().file, QStringLiteral("发货单.rpt"));
        // Both March notes are expected, and the page must carry their sum, 1500 + 234.5,
        // formatted as ￥1,734.50. The absent November heading shows that the changed month did not
        // reach the report.
        QCOMPARE(preview->rows().RecordCount(), 2);
        const QString page = preview->document().pageTexts().join(QLatin1Char('\n'));
        QVERIFY(page.contains(QStringLiteral("ABC Trading")));
        QVERIFY(page.contains(QStringLiteral("￥1,734.50")));
        QVERIFY(!page.contains(QStringLiteral("2013年11月")));
    }
};

// Widgets need the QApplication that this macro sets up in main. The include after it brings in
// the meta-object code of the test class declared above.
QTEST_MAIN(TestFrmFindFhd)
#include "tst_frmfindfhd.moc"
