// The rule of a number column as the table records declare it, applied to
// what a grid cell, a bound box or a store writes: the stored value, or the
// column's refusal.
//
// engine-independent: no database is opened.
#include <QtTest>

#include "core/ColumnRules.h"
#include "core/Db.h"
#include "core/Numbers.h"
#include "core/Values.h"

using namespace cc;

class TestColumnRules : public QObject {
    Q_OBJECT
private slots:
    void typedTextIsStoredOrRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");  // invalid: refused
        QTest::addColumn<QString>("message");
        const QString range = num::outOfRangeMessage();
        const QVariant refused;
        QTest::newRow("price") << "订单" << "单价" << "2.5" << QVariant(2.5) << QString();
        QTest::newRow("leading number") << "订单" << "数量" << "12pcs" << QVariant(12.0) << QString();
        QTest::newRow("empty box: no value") << "订单" << "数量" << " " << QVariant(QMetaType(QMetaType::QString)) << QString();
        for (const char* junk : {"1e12", "1e308", "-5", "abc", "1e400", "0x10", "nan"})
            QTest::newRow(junk) << "订单" << "数量" << junk << refused << "请输入数量~！";
        QTest::newRow("largest amount") << "订单" << "单价" << "1000000000" << QVariant(1e9) << QString();
        QTest::newRow("negative where allowed") << "订单" << "件数" << "-5" << QVariant(-5.0) << QString();
        QTest::newRow("general message") << "生产明细账" << "提成" << "abc" << refused << range;
        // Where a text without a number is stored as 0.
        QTest::newRow("包装率 pcs") << "包装明细" << "包装率" << "pcs" << QVariant(0.0) << QString();
        QTest::newRow("包装率 0x10") << "包装明细" << "包装率" << "0x10" << QVariant(0.0) << QString();
        QTest::newRow("包装率 1e400") << "包装明细" << "包装率" << "1e400" << refused << range;
        QTest::newRow("包装率 1e12") << "包装明细" << "包装率" << "1e12" << refused << range;
        QTest::newRow("库存生产单 数量 abc") << "库存生产单" << "数量" << "abc" << QVariant(0.0) << QString();
        QTest::newRow("现金日记账 支出 abc") << "现金日记账" << "支出" << "abc" << QVariant(0.0) << QString();
        QTest::newRow("发货单 总金额 abc") << "发货单" << "总金额" << "abc" << QVariant(0.0) << QString();
        QTest::newRow("净重 abc") << "包装明细" << "净重" << "abc" << refused << range;
        // A whole-number column rounds what it is given.
        QTest::newRow("whole") << "jiagong" << "发活数" << "3.6" << QVariant(qlonglong(4)) << QString();
        QTest::newRow("whole junk") << "jiagong" << "发活数" << "abc" << refused << range;
        // A column of no declared kind keeps its sign, not junk or range.
        QTest::newRow("no kind, negative") << "应收应付" << "应收" << "-5" << QVariant(-5.0) << QString();
        QTest::newRow("no kind, junk") << "应收应付" << "应收" << "abc" << refused << range;
    }
    void typedTextIsStoredOrRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        const schema::Column& c = rules::column(table, column);
        // As a grid cell or a bound box hands it on.
        const QVariant value = values::fromText(typed, c.type);
        if (!stored.isValid()) {
            try {
                rules::storable(c, value);
                QFAIL("not refused");
            } catch (const DbError& e) {
                QCOMPARE(e.description(), message);
                QCOMPARE(e.code(), RefusedInputCode);
            }
            QVERIFY(!rules::typed(c, typed));
            return;
        }
        const QVariant v = rules::storable(c, value);
        if (stored.isNull()) {
            QVERIFY(v.isNull());
            return;
        }
        QCOMPARE(v, stored);
    }

    // A number computed by a window (not typed) is held to the same range and sign.
    void computedNumbersKeepToTheRule()
    {
        const schema::Column& quantity = rules::column(QStringLiteral("订单"), QStringLiteral("数量"));
        QVERIFY(rules::allows(quantity, 1e9));
        QVERIFY(!rules::allows(quantity, 1e9 + 1));
        QVERIFY(!rules::allows(quantity, -0.5));
        QVERIFY(!rules::allows(quantity, std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(DbError, rules::storable(quantity, 1e308));
        QVERIFY_THROWS_EXCEPTION(DbError, rules::column(QStringLiteral("订单"), QStringLiteral("没有")));
    }
};

QTEST_MAIN(TestColumnRules)
#include "tst_columnrules.moc"
