// The production account query on the engine under test: the lines a box
// and period select in each of the three line tables, and the analysis of
// one voucher (party, exact amount, printed, paid) with its hints.
#include <QtTest>

#include "support/TestHome.h"
#include "vouchers/AccountQueryStore.h"
#include "support/Rows.h"

using namespace cc;
using testing::addProcessing;
using testing::TestHome;

namespace {

// Looks the kind up by a number of just its letter. The result is dereferenced unchecked, so pass
// only letters that have a kind, such as J, C and K here.
const VoucherKind& kindOf(char letter) { return *vouchers::ofNumber(QString(QLatin1Char(letter))); }

// Both days belong to the period: the lines dated 1 and 31 March below are counted.
const QDate From(2014, 3, 1), To(2014, 3, 31);

}  // namespace

// Each test builds its own TestHome, so the rows and sums expected are those of the lines it adds
// itself.
class TestAccountQueryStore : public QObject {
    Q_OBJECT
private slots:
    // The cases all run against the same five processing lines and one cash row, added in the test
    // below; changing a line there changes the figures here.
    void analysesWhatTheBoxSelects_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("hint");
        // Two lines, as the third of this voucher is dated 1 April. Printed because it has a
        // number, paid because a cash row names it.
        QTest::newRow("one voucher printed and part-paid")
            << QStringLiteral("J14000001") << From << To << 2
            << QStringLiteral("分析结果： 姓名：张三，凭证号： J14000001 ，金额：1250.5 元，此单已经打印，款项：张三已支取！。");
        // The blanks around the name are ignored. 10 × 1 = 10, and no cash row names J14000002.
        QTest::newRow("by party, one voucher") << QStringLiteral("  李四 ") << From << To << 1
                                               << QStringLiteral("分析结果： 姓名：李四，凭证号： J14000002 ，金额：10 元，此单已经打印，款项尚未被支取！。");
        // An empty box selects all four lines of March; they spread over J14000001, J14000002 and
        // 0, so the hint asks for a number instead of giving a sum.
        QTest::newRow("several vouchers") << QString() << From << To << 4 << accounts::AskForNumber;
        QTest::newRow("no rows") << QStringLiteral("王五") << From << To << 0 << accounts::NothingFound;
        // The prompt text gets no special treatment: it is searched for like a name and matches
        // nothing.
        QTest::newRow("prompt left in the box") << QStringLiteral("在此输入姓名或者凭证号") << From << To << 0
                                                << accounts::NothingFound;
        // Blanks are not the same as an empty box: one line is found here, not four. It is the
        // line of 1 × 2 = 2 with voucher number 0, which counts as not printed.
        QTest::newRow("blanks only") << QStringLiteral("   ") << From << To << 1
                                     << QStringLiteral("分析结果： 姓名：，凭证号： 0 ，金额：2 元，此单尚未打印，款项尚未被支取！。");
        // The same empty box as above, but with the period reversed: no line can lie in it, and
        // the days are not swapped.
        QTest::newRow("DT1 after DT2") << QString() << To << From << 0 << accounts::NothingFound;
    }
    void analysesWhatTheBoxSelects()
    {
        QFETCH(QString, box);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        QFETCH(QString, hint);
        TestHome home;
        const Db db = home.db();
        // (单价 + 提成) × 加工数量: 100 × (12 + 0.505) = 1250.5 on two lines
        addProcessing(db, QStringLiteral("张三"), 60, 12, 0.505, 0, QStringLiteral("J14000001"), QDate(2014, 3, 1));
        // 60 × 12.505 = 750.3 and 40 × 12.505 = 500.2 make the 1250.5. The two lines sit on the
        // first and last day of the period, so losing either end would change the sum.
        addProcessing(db, QStringLiteral("张三"), 40, 12, 0.505, 0, QStringLiteral("J14000001"), QDate(2014, 3, 31));
        // One day after the period: if it slipped in, the first case would show 3 rows and 1251.5.
        addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 0, QStringLiteral("J14000001"), QDate(2014, 4, 1));
        addProcessing(db, QStringLiteral("李四"), 10, 1, 0, 0, QStringLiteral("J14000002"), QDate(2014, 3, 5));
        addProcessing(db, QString(""), 1, 2, 0, 0, QStringLiteral("0"), QDate(2014, 3, 31));
        // Only 100 of the 1250.5 is booked as paid out, yet the expected hint already says 已支取.
        db.insert(QStringLiteral("现金日记账"), {{QStringLiteral("日期"), To}, {QStringLiteral("凭证号"), QStringLiteral("J14000001")},
                                                 {QStringLiteral("支出"), 100.0}, {QStringLiteral("加工费"), 100.0}});
        // Builds the query only; it reaches the database when analyse runs it.
        const ListQuery lines = accounts::lines(kindOf('J'), box, from, to);
        const accounts::Analysis a = accounts::analyse(db, kindOf('J'), lines);
        // Compared apart from the hint, whose fixed texts do not tell how many lines were found.
        QCOMPARE(a.rows, rows);
        QCOMPARE(a.text(), hint);
    }

    // Purchase lines have their own columns for date (采购日期) and party (供应商名称), and their amount is
    // quantity × price alone.
    void purchaseLinesByTheirDateAndNoBonus()
    {
        TestHome home;
        const Db db = home.db();
        // 2 × 1.1 + 3 × 1.1 = 5.5. Both lines carry number 0 and the same supplier, so they are
        // analysed as one voucher, not yet printed.
        for (double qty : {2.0, 3.0})
            db.insert(QStringLiteral("采购单"), {{QStringLiteral("采购日期"), From}, {QStringLiteral("供应商名称"), QStringLiteral("甲厂")},
                                                {QStringLiteral("数量"), qty}, {QStringLiteral("单价"), 1.1},
                                                {QStringLiteral("凭证号"), QStringLiteral("0")}});
        const accounts::Analysis a = accounts::analyse(db, kindOf('C'), accounts::lines(kindOf('C'), QStringLiteral("甲厂"), From, To));
        QCOMPARE(a.text(), QStringLiteral("分析结果： 姓名：甲厂，凭证号： 0 ，金额：5.5 元，此单尚未打印，款项尚未被支取！。"));
    }

    // 10 × (1 + 0.25) = 12.5; without the bonus it would be 10. Here the box holds the voucher
    // number, and the name in the hint comes from the line found.
    void stockLinesCountTheBonus()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("库存生产单"), {{QStringLiteral("日期"), From}, {QStringLiteral("加工户"), QStringLiteral("王五")},
                                                 {QStringLiteral("数量"), 10.0}, {QStringLiteral("单价"), 1.0},
                                                 {QStringLiteral("提成"), 0.25}, {QStringLiteral("凭证号"), QStringLiteral("K14000003")}});
        const accounts::Analysis a =
            accounts::analyse(db, kindOf('K'), accounts::lines(kindOf('K'), QStringLiteral("K14000003"), From, To));
        QCOMPARE(a.text(), QStringLiteral("分析结果： 姓名：王五，凭证号： K14000003 ，金额：12.5 元，此单已经打印，款项尚未被支取！。"));
    }
};

// Runs on a QCoreApplication without a display, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TestAccountQueryStore)
#include "tst_accountquerystore.moc"
