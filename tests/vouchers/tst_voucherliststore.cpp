// The totals of the voucher lists summed by the database: the count and the
// money of the listed lines and payables equal the rows added one by one on
// exact money, for prices, quantities and commissions that floats do not
// hold exactly, and over the list's own conditions only; read in parts of
// the table's ids on several connections, the parts add up to the same total.
#include <QtTest>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "support/TestHome.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::TestHome;

struct Line {
    // QVariant instead of double, so that a value can be missing altogether. The bonus is stored
    // just for the kinds that have one.
    QVariant quantity, price, bonus;
};
Q_DECLARE_METATYPE(Line)

namespace {

// The lines' rows as the voucher reads them.
num::Money rowByRow(const Db& db, const VoucherKind& kind, const ListQuery& list)
{
    num::Money sum;
    QVariantList params;
    for (const QVariantMap& r : db.rows(list.selectSql(db, params), params))
        sum = vouchers::exactly([&] { return sum + vouchers::lineAmount(kind, r); });
    return sum;
}

}  // namespace

class TestVoucherListStore : public QObject {
    Q_OBJECT
private slots:
    void lineTotalsEqualTheRowByRowSums_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::newRow("three times 0.1") << QList<Line>{{3, 0.1, 0}, {1, 0.1, 0}, {1, 0.1, 0}};
        // The products are 0.0000005, 0.0000045 and 0.0000025, each ending on half of the sixth
        // decimal, where two ways of rounding would part.
        QTest::newRow("halves of the sixth decimal") << QList<Line>{{0.5, 0.000001, 0}, {1.5, 0.000003, 0}, {0.5, 0.000005, 0}};
        // With commission the lines make 1.5 × 2.69 = 4.035, 3.333333 × 1.2 = 3.9999996 and 7 ×
        // 0.34 = 2.38 before any rounding.
        QTest::newRow("three decimals and commission") << QList<Line>{{1.5, 2.675, 0.015}, {3.333333, 1.1, 0.1}, {7, 0.335, 0.005}};
        QTest::newRow("large") << QList<Line>{{12345.678, 99999.999, 0.001}, {1000000, 8765.432, 0}};
        // In plain SQL 0.25 + NULL is NULL and SUM skips it, so a line with an empty commission
        // could drop out of the database's total while the row by row sum keeps its 4 × 0.25.
        QTest::newRow("empty values") << QList<Line>{{QVariant(), 1.5, QVariant()}, {2, QVariant(), 0.5}, {4, 0.25, QVariant()}};
        QTest::newRow("negative (stored before refusals)") << QList<Line>{{-2.5, 0.333, 0}, {2.5, 0.333, 0.001}};
    }
    // Takes each line voucher kind in turn on one database and sums the same ListQuery three ways:
    // row by row, in one totals query and in parts. The row by row sum is the reference. Amounts
    // are compared as text, which leaves no room for a tolerance.
    void lineTotalsEqualTheRowByRowSums()
    {
        QFETCH(QList<Line>, lines);
        TestHome home;
        const Db db = home.db();
        for (const VoucherKind& kind : vouchers::kinds()) {
            if (!kind.isLineVoucher())
                continue;
            db.transaction([&] {
                for (const Line& l : lines) {
                    QVariantMap row{{kind.partyColumn, QStringLiteral("张三")},
                                    {kind.quantityColumn, l.quantity},
                                    {QStringLiteral("单价"), l.price},
                                    {QStringLiteral("CK"), 1}};
                    if (kind.withBonus)
                        row.insert(QStringLiteral("提成"), l.bonus);
                    db.insert(kind.table, row);
                }
                // Another party's line, outside the list.
                db.insert(kind.table, {{kind.partyColumn, QStringLiteral("李四")}, {kind.quantityColumn, 1000},
                                       {QStringLiteral("单价"), 1000}, {QStringLiteral("CK"), 1}});
            });
            QVariantList where;
            // contains() puts the text to bind into where, which has to go along with the
            // condition. The line of 李四 also has CK = 1, so this condition alone keeps its 1000 ×
            // 1000 out.
            const QString party = db.contains(kind.partyColumn, QStringLiteral("张"), where);
            const ListQuery list = ListQuery::from(kind.table).where(party, where).where(QStringLiteral("CK = 1"));
            QVariantList params;
            QSqlQuery totals = db.query(vouchers::totalsSql(db, list, {vouchers::lineAmountSum(db, kind)}, params), params);
            QVERIFY(totals.next());
            QCOMPARE(totals.value(0).toInt(), lines.size());
            const num::Money expected = rowByRow(db, kind, list);
            QCOMPARE(vouchers::sumOf(db, totals.value(1)).text(), expected.text());

            // Read in parts of a few ids each, on connections of their own,
            // the parts' sums add up to the same exact total.
            const QList<vouchers::Parting> partings{{32, 1, 3}, {2, 1, 2}, {1, 1, 1}};
            for (const vouchers::Parting& parting : partings) {
                qint64 told = 0;
                const vouchers::PartedTotals parted = vouchers::totalsInParts(
                    db, list, {vouchers::lineAmountSum(db, kind)}, [&](const QVariant& v) { return vouchers::sumOf(db, v); },
                    [&](qint64 done, qint64 parts) {
                        told = parts;
                        // True lets the reading go on. Were more parts reported done than there
                        // are, this would stop it and the check of stopped below would fail.
                        return done <= parts;
                    },
                    parting);
                QVERIFY(!parted.stopped);
                // The table holds one id more than the lines, that of 李四. Three lines make four
                // ids: at most 32 parts gives four, at most 2 gives two, at most 1 gives one.
                QCOMPARE(told, qMin<qint64>(parting.mostParts, lines.size() + 1));
                QCOMPARE(parted.rows, qint64(lines.size()));
                QCOMPARE(parted.sums.value(0).text(), expected.text());
            }
        }
    }

    // Twenty lines in ten parts are two ids a part. The callback is asked with done = 0, 1 and 2
    // and refuses at 2, hence three calls, and the two finished parts leave 4 rows in the result.
    void totalsInPartsStopWhenAsked()
    {
        TestHome home;
        const Db db = home.db();
        const VoucherKind& kind = *vouchers::named(QStringLiteral("加工单"));
        db.transaction([&] {
            for (int i = 0; i < 20; ++i)
                db.insert(kind.table, {{kind.partyColumn, QStringLiteral("张三")}, {kind.quantityColumn, 1},
                                       {QStringLiteral("单价"), 0.1}, {QStringLiteral("CK"), 1}});
        });
        const ListQuery list = ListQuery::from(kind.table);
        int calls = 0;
        const vouchers::PartedTotals parted = vouchers::totalsInParts(
            db, list, {vouchers::lineAmountSum(db, kind)}, [&](const QVariant& v) { return vouchers::sumOf(db, v); },
            [&](qint64 done, qint64) {
                ++calls;
                return done < 2;
            },
            vouchers::Parting{10, 1, 1});
        QVERIFY(parted.stopped);
        QCOMPARE(calls, 3);
        QCOMPARE(parted.rows, qint64(4));
    }

    void payableTotalsEqualTheRowByRowSums()
    {
        TestHome home;
        const Db db = home.db();
        const QList<double> amounts{0.1, 0.2, 0.3, 66.6667, 1234.56, 0.005, 99999999.99};
        db.transaction([&] {
            for (double a : amounts)
                db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("J14000001")},
                                                      {QStringLiteral("数量"), 0.1},
                                                      {QStringLiteral("金额"), a},
                                                      {QStringLiteral("应付"), a}});
            // A receivable sets no 应付, so the condition 应付 > 0 has to keep it out; otherwise its
            // 7.0 would show in the sums of 金额 and 应收.
            db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("X14000001")},
                                                  {QStringLiteral("金额"), 7.0},
                                                  {QStringLiteral("应收"), 7.0}});
        });
        const ListQuery list = ListQuery::from(QStringLiteral("应收应付")).where(QStringLiteral("应付 > 0"));
        const QStringList columns{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("应收"), QStringLiteral("应付")};
        QStringList sums;
        for (const QString& c : columns)
            sums << vouchers::moneySum(db, c);
        QVariantList params;
        QSqlQuery q = db.query(vouchers::totalsSql(db, list, sums, params), params);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), amounts.size());
        // Column 0 of the totals is the count, so the sum of columns[i] stands at i + 1. The
        // listed rows set no 应收, and its sum has to agree with the rows all the same.
        for (int i = 0; i < columns.size(); ++i) {
            num::Money expected;
            QVariantList p;
            for (const QVariantMap& r : db.rows(list.selectSql(db, p), p))
                expected += num::Money::fromValue(r.value(columns[i]));
            QCOMPARE(vouchers::sumOf(db, q.value(i + 1)).text(), expected.text());
        }
        // No row: every sum is 0.
        QVariantList none;
        // An aggregate without GROUP BY returns one row even when nothing matches, so next()
        // succeeds. SUM over no rows is NULL in SQL, which sumOf() has to read as zero.
        QSqlQuery empty = db.query(
            vouchers::totalsSql(db, ListQuery::from(QStringLiteral("应收应付")).where(QStringLiteral("1 = 0")), sums, none), none);
        QVERIFY(empty.next());
        QCOMPARE(empty.value(0).toInt(), 0);
        QVERIFY(vouchers::sumOf(db, empty.value(1)).isZero());
    }
};

QTEST_GUILESS_MAIN(TestVoucherListStore)
#include "tst_voucherliststore.moc"
