// The staff file window: the searches of "员工检索" (initials found whatever
// their letter case), and the initials of a new employee stored whatever
// stores the row (second click, a search, closing the window).
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/RecordSource.h"
#include "staff/FrmWorker.h"
#include "support/TestWindows.h"
#include "support/Rows.h"

using namespace cc;
using testing::addStaff;
using testing::TestHome;

namespace {
// These helpers find controls by object name and give null when there is none of that name and
// type. The tests use the result unchecked, so renaming a control in the window means changing it
// here.
QPushButton* cmdAddNew(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdAddNew")); }
QPushButton* cmdEdit(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("CmdEdit")); }
QPushButton* cmddel(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("Cmddel")); }
DataGrid* dataGrid1(QWidget* w) { return w->findChild<DataGrid*>(QStringLiteral("DataGrid1")); }
QLineEdit* txt1(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("Txt1")); }
QLineEdit* txtYg(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("TxtYg")); }

// Reads the window's record source, not the grid, so it shows which rows the search left and in
// which order.
QStringList listed(FrmWorker* w)
{
    QStringList out;
    for (int r = 0; r < w->Adodc1->count(); ++r)
        out << w->Adodc1->value(r, QStringLiteral("姓名")).toString();
    return out;
}
// Reads the table itself in id order, independent of what the window has filtered, as
// "name|initials".
QStringList stored(const Db& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 姓名, name FROM ygb ORDER BY id")))
        out << r.value("姓名").toString() + "|" + r.value("name").toString();
    return out;
}
}  // namespace

// Each test sets up its own database and window, so none depends on rows another one stored.
// Searches wait for a pause in typing, which the tests end with flushAll instead of waiting.
class TestFrmWorker : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and each data row, also when a failed check left
    // the function early, so no window stays open into the next one.
    void cleanup() { testing::closeAllWindows(); }

    // The first column is the object name of the search box to type into, which lets one test body
    // cover the name, telephone and address searches.
    void searches_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("name") << "TxtYg" << "张" << QStringList{"张三"};
        QTest::newRow("initials, small letters") << "TxtYg" << "zs" << QStringList{"张三"};
        QTest::newRow("initials, capitals") << "TxtYg" << "L" << QStringList{"李四"};
        QTest::newRow("telephone") << "TxtDh" << "139" << QStringList{"李四"};
        QTest::newRow("address") << "TxtDz" << "宁波" << QStringList{"张三"};
        QTest::newRow("nothing found") << "TxtDz" << "上海" << QStringList{};
        QTest::newRow("empty: everybody") << "TxtYg" << "" << QStringList{"张三", "李四", "欧阳明"};
        // Three characters and more through the trigram indexes.
        QTest::newRow("telephone, four") << "TxtDh" << "9000" << QStringList{"李四"};
        QTest::newRow("address, three") << "TxtDz" << "宁波江" << QStringList{"张三"};
        QTest::newRow("initials, three, small letters") << "TxtYg" << "oym" << QStringList{"欧阳明"};
        // In a LIKE pattern an underscore matches any single character, so "o_m" would find OYM if
        // it were not taken literally. The percent sign in the next row would match any ending in
        // the same way.
        QTest::newRow("initials, underscore is no wildcard") << "TxtYg" << "o_m" << QStringList{};
        QTest::newRow("initials, percent is no wildcard") << "TxtYg" << "O%" << QStringList{};
    }
    void searches()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestHome home;
        addStaff(home.db(), "张三", "ZS", "13800001111", "宁波江北");
        addStaff(home.db(), "李四", "LS", "13900002222", "杭州");
        addStaff(home.db(), "欧阳明", "OYM", "", "");
        auto* w = new FrmWorker(home.session());
        w->show();
        QCOMPARE(dataGrid1(w)->shownColumns(), (QStringList{"姓名", "name", "电话", "地址", "备注"}));
        auto* search = w->findChild<QLineEdit*>(box);
        // QLineEdit reports a change only when the text differs. Setting a filler first makes sure
        // that the row with the empty text triggers a search as well.
        search->setText(QStringLiteral("x-none"));
        search->setText(text);
        TypingPause::flushAll();
        QCOMPARE(listed(w), names);
    }

    void newEmployeeGetsInitialsWhateverStoresIt()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, "张三", "ZS", "", "");
        auto* w = new FrmWorker(home.session());
        w->show();
        QVERIFY(txt1(w)->isReadOnly());

        // Second click.
        cmdAddNew(w)->click();
        // The caption shows the state: the same button starts an add and, while it reads as save,
        // stores the row. The name box is open for typing in that state alone.
        QCOMPARE(cmdAddNew(w)->text(), QStringLiteral("保存[&S]"));
        QVERIFY(!txt1(w)->isReadOnly());
        txt1(w)->setText(QStringLiteral(" 王五 "));
        cmdAddNew(w)->click();
        QCOMPARE(cmdAddNew(w)->text(), QStringLiteral("添加[&A]"));
        QVERIFY(txt1(w)->isReadOnly());

        // A search while adding stores the new row as the second click would.
        cmdAddNew(w)->click();
        txt1(w)->setText(QStringLiteral("赵六 "));
        // Nobody clicks save here. The search itself has to store the open row first, or 赵六 could
        // not appear in its result.
        txtYg(w)->setText(QStringLiteral("赵"));
        TypingPause::flushAll();
        QCOMPARE(listed(w), QStringList{"赵六"});
        QCOMPARE(cmdAddNew(w)->text(), QStringLiteral("添加[&A]"));

        // An edit keeps the initials; closing stores an open add.
        txtYg(w)->clear();
        TypingPause::flushAll();
        w->Adodc1->setCurrentRow(0);
        cmdEdit(w)->click();
        txt1(w)->setText(QStringLiteral("\t张三丰 "));
        cmdEdit(w)->click();
        cmdAddNew(w)->click();
        txt1(w)->setText(QStringLiteral("钱七"));
        w->close();
        // Names are stored without the blanks typed around them.
        QCOMPARE(stored(db), (QStringList{"张三丰|ZS", "王五|WW", "赵六|ZL", "钱七|QQ"}));
    }

    void deletingTheLastListedRowDisablesDelete()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, "张三", "ZS", "", "");
        addStaff(db, "李四", "LS", "", "");
        auto* w = new FrmWorker(home.session());
        w->show();
        // The search leaves 李四 as the single listed row, so deleting it empties the list although
        // the table still holds 张三. The button follows the list, not the table.
        txtYg(w)->setText(QStringLiteral("李"));
        TypingPause::flushAll();
        cmddel(w)->click();
        QVERIFY(!cmddel(w)->isEnabled());
        QCOMPARE(stored(db), QStringList{"张三|ZS"});
        cmdAddNew(w)->click();
        txt1(w)->setText(QStringLiteral("孙八"));
        cmdAddNew(w)->click();
        // Storing a new employee gives the list a row again, and with it delete must come back.
        QVERIFY(cmddel(w)->isEnabled());
    }
};

QTEST_MAIN(TestFrmWorker)
#include "tst_frmworker.moc"
