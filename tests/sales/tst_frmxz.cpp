// The customer picker: the list follows the search text, Enter or a
// double-click puts the customer into the order window, an empty list says so.
#include <QtTest>

#include <QLineEdit>

#include "datacontrols/TypingPause.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "sales/FrmDd.h"
#include "sales/FrmXz.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

// Each test opens the order window and its picker on a fresh TestHome and finds their widgets by
// object name, so renaming Text1, DataGrid1 or TxtKhbh breaks the lookups.
class TestFrmXz : public QObject {
    Q_OBJECT

    static void addCustomers(const TestHome& home)
    {
        // The names and numbers hold %, _ and ' on purpose: wildcards of LIKE and the quote of SQL
        // text, each in one row only.
        for (const auto& [no, name] : {std::pair{"Kh0001", "甲公司"}, {"Kh0002", "乙贸易"}, {"Kh0010", "丙%公司"}, {"Kh_020", "丁'商行"}})
            home.db().insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QString::fromUtf8(no)},
                                                       {QStringLiteral("公司名称"), QString::fromUtf8(name)}});
    }

private slots:
    void searchAndPick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("picked");
        QTest::newRow("all") << "" << 4 << "Kh0001";
        // 001 sits in both Kh0001 and Kh0010, hence two rows; Enter takes the first.
        QTest::newRow("by number") << "001" << 2 << "Kh0001";
        QTest::newRow("by name") << "乙" << 1 << "Kh0002";
        QTest::newRow("percent is a character") << "%" << 1 << "Kh0010";
        // Three characters or more are looked up through the trigram indexes
        // and still match as typed (as patterns they would match every row).
        QTest::newRow("percent within a name") << "%公司" << 1 << "Kh0010";
        // As a pattern, h_0 would also match the h00 of Kh0001.
        QTest::newRow("underscore within a number") << "h_0" << 1 << "Kh_020";
        QTest::newRow("quote within a name") << "丁'商" << 1 << "Kh_020";
    }
    void searchAndPick()
    {
        QFETCH(QString, typed);
        QFETCH(int, listed);
        QFETCH(QString, picked);
        TestHome home;
        addCustomers(home);
        auto* order = new FrmDd(home.session());
        order->show();
        auto* picker = new FrmXz(order);
        picker->show();
        auto* search = picker->findChild<QLineEdit*>(QStringLiteral("Text1"));
        search->setText(typed);
        // The row count is read straight away, so the pause after typing has to be run out first.
        TypingPause::flushAll();
        auto* grid = picker->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        QCOMPARE(grid->model()->rowCount(), listed);
        QTest::keyClick(search, Qt::Key_Return);
        // A successful pick shows no message box.
        QVERIFY(script::texts().isEmpty());
        QCOMPARE(order->findChild<QLineEdit*>(QStringLiteral("TxtKhbh"))->text(), picked);
        QVERIFY(!picker->isVisible());
    }

    void emptyListSaysSo()
    {
        TestHome home;
        addCustomers(home);
        auto* order = new FrmDd(home.session());
        auto* picker = new FrmXz(order);
        picker->show();
        auto* search = picker->findChild<QLineEdit*>(QStringLiteral("Text1"));
        search->setText(QStringLiteral("无此客户"));
        // No flush here: Enter has to act on text whose typing pause may still be running, not on
        // the full list shown before.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(script::texts(), QStringList{QStringLiteral("未找到任何记录！")});
        QCOMPARE(script::shown().first().caption, QStringLiteral("提示！"));
        QCOMPARE(script::shown().first().icon, msg::Icon::Exclamation);
        QVERIFY(picker->isVisible());
        QCOMPARE(order->findChild<QLineEdit*>(QStringLiteral("TxtKhbh"))->text(), QString());
        // Deleted while home, whose session the window was given, still exists.
        delete order;
    }
};

QTEST_MAIN(TestFrmXz)
#include "tst_frmxz.moc"
