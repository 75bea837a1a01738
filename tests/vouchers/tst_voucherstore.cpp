// The voucher store on the engine under test: numbering of "C", "J" and "K"
// vouchers, the review of listed lines, the voucher's issue at the print
// (sums, the stock household rule, lines changed between preview and print,
// a number taken, a party stored with blanks around its name), the number a
// preview holds (two clerks at once, numbers given back, the lease of a
// preview that stopped), the reverse review with its
// payments, and payments in part and in full.
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "core/Clock.h"
#include "sales/OrderStore.h"
#include "support/TestHome.h"
#include "vouchers/VoucherStore.h"
#include "support/Rows.h"

using namespace cc;
using testing::addProcessing;
using testing::addPurchase;
using testing::addPayable;
using testing::addStockOrder;
using num::Money;
using testing::TestHome;

namespace {

// The bare letter is enough because ofNumber goes by the first letter of a voucher number. The
// result is dereferenced without a check, so pass only letters that have a kind. The tests here
// use C for 采购单, J for 生产明细账 and K for 库存生产单.
const VoucherKind& kindOf(char letter) { return *vouchers::ofNumber(QString(QLatin1Char(letter))); }

// Also used to read one flag of one row, such as CK or 是否开单 by id. A NULL turns into 0 through
// toInt, so an expected 0 alone does not tell a cleared flag from an empty one.
int count(const Db& db, const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toInt(); }

// A pay-later order line of the customer under a given voucher.
OrderLineInput orderLine(const QString& quantity, const QString& price)
{
    // Quantity and price are the parts the tests vary: "10" at "1" adds 10 to the voucher's
    // receivable. The rest only has to make a line that can be stored.
    OrderLineInput l;
    l.orderNo = QStringLiteral("HT-1");
    l.customerName = QStringLiteral("客户甲");
    l.place = QStringLiteral("上海");
    l.deliveryDate = QDate(2014, 6, 1);
    l.itemNo = QStringLiteral("A1");
    l.quantity = quantity;
    l.unit = QStringLiteral("PCS");
    l.price = price;
    l.cartons = QStringLiteral("1");
    return l;
}

// The open receivable of a voucher over all its rows.
double openReceivable(const Db& db, const QString& number)
{
    // The sum runs over all rows because an order line stored after the voucher was settled can
    // stand on a row of its own. SUM over no rows is NULL, which COALESCE turns into 0.
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(应收), 0) FROM 应收应付 WHERE 凭证号 = ?"), {number}).toDouble();
}

// One whole row, so that a test can look at several columns of the same state. A settled voucher
// has no row left and gives an empty map, which paymentsInFen relies on.
QVariantMap payable(const Db& db, const QString& number)
{
    return db.firstRow(QStringLiteral("SELECT * FROM 应收应付 WHERE 凭证号 = ?"), {number});
}

}  // namespace

// Tests on the database build a TestHome of their own, so their numbers start from 000001 whatever
// ran before. The usual path is prepare, which fixes number, party, lines and total in an Issue,
// then commit, which writes them, or release, which gives the number back. Lines carry CK
// (reviewed), 是否开单 (issued) and 凭证号, where '0' means no voucher; 应收应付 holds what is open, 现金日记账
// what was paid, and 预留单号 the numbers held by previews.
class TestVoucherStore : public QObject {
    Q_OBJECT
private slots:
    // Numbers carry the clock's year in two digits, so the expected J14, C14 and K14 values hold
    // only while the date is fixed in 2014.
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    // QtTest runs this after a failed test too, so the fixed time does not outlive the test that
    // needed it.
    void cleanup() { clock::set({}); }

    // The results are compared as text, so any binary rounding left over from a double would show.
    // 39923.84 - 12428.59 = 27495.25, and 27495.25 - 11413.32 = 16081.93; paidInThreeParts goes
    // through the same amounts in the database.
    void moneyIsExact()
    {
        const Money open = Money::fromStored(39923.84);
        const Money rest = open - Money::fromTyped(QStringLiteral("12428.59")) - Money::fromTyped(QStringLiteral("11413.32"));
        QCOMPARE(rest.text(), QStringLiteral("16081.93"));
        // Typed text may end in 元 and still be the same amount.
        QVERIFY(rest == Money::fromTyped(QStringLiteral("16081.93元")));
        // A product keeps its third decimal: 1.125 × 3 is 3.375 and is not rounded to fen.
        QCOMPARE((Money::fromStored(1.125) * Money::fromStored(3)).text(), QStringLiteral("3.375"));
        // The four amounts cover the branches of the wording. An amount ending in fen takes no 整,
        // the gap inside 1005 gives a single 零, 100000.5 puts a 零 between 元 and 角, and a default
        // Money is zero.
        QCOMPARE(num::capitalYuan(Money::fromStored(12345.67)), QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分"));
        QCOMPARE(num::capitalYuan(Money::fromStored(1005)), QStringLiteral("壹仟零伍元整"));
        QCOMPARE(num::capitalYuan(Money::fromStored(100000.5)), QStringLiteral("壹拾万元零伍角整"));
        QCOMPARE(num::capitalYuan(Money()), QStringLiteral("零元整"));
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        // A newest number from an earlier year starts the serial again at 1. Within the year the
        // serial goes on from the highest: J14000057 gives J14000058, whatever J13000099 says.
        QTest::newRow("empty") << QStringList{} << "J14000001";
        QTest::newRow("last year restarts") << QStringList{QStringLiteral("J13000057")} << "J14000001";
        QTest::newRow("this year continues") << QStringList{QStringLiteral("J13000099"), QStringLiteral("J14000057")}
                                             << "J14000058";
        // The stored year is later than the clock's. The new number takes its year from the clock
        // but goes on from the stored serial, 3 + 1 = 4, so the serial does not fall back to 1.
        QTest::newRow("clock set back") << QStringList{QStringLiteral("J15000003")} << "J14000004";
        // '0' stands for a line without a voucher and must not be read as a number to continue
        // from.
        QTest::newRow("only voided") << QStringList{QStringLiteral("0"), QStringLiteral("0")} << "J14000001";
    }
    // The stored numbers are put on processing lines, one line for each. With an empty list the
    // table stays empty and the first number of the year is due.
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        TestHome home;
        const Db db = home.db();
        for (const QString& n : stored)
            addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 1, n);
        QCOMPARE(DocumentNumbers::next(db, kindOf('J').numbers()), expected);
    }

    // No line carries J14000007, only the payable does. Numbering has to look in 应收应付 as well, or
    // it would hand out J14000001 and could later run into the same number again. next and isTaken
    // must agree on this, since one proposes a number and the other judges it.
    void numberHeldOnlyByAPayableIsTaken()
    {
        TestHome home;
        const Db db = home.db();
        addPayable(db, QStringLiteral("J14000007"), QStringLiteral("张三"), 10);
        const NumberRule rule = kindOf('J').numbers();
        QCOMPARE(DocumentNumbers::next(db, rule), QStringLiteral("J14000008"));
        QVERIFY(DocumentNumbers::isTaken(db, rule, QStringLiteral("J14000007")));
        // The customer-order rule still sees the same places as before.
        QCOMPARE(numbering::orderVoucher().alsoIn.size(), 2);
    }

    void reviewMarksExactlyTheListedLines()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant a = addPurchase(db, QStringLiteral("甲厂"), 1, 1, 0);
        const QVariant b = addPurchase(db, QStringLiteral("甲厂"), 1, 1, 0);
        const QVariant c = addPurchase(db, QStringLiteral("乙厂"), 1, 1, 0);
        // The reviewer's name is given with blanks and stored without them; the query below
        // matches the trimmed name exactly.
        VoucherStore(db).review(kindOf('C'), {a, b}, QStringLiteral(" 李审 "));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 采购单 WHERE CK = 1 AND 审核人 = '李审'")), 2);

        // A stale list (b reviewed meanwhile) reviews nothing.
        try {
            // The review is all or nothing: c is still open and could be reviewed by itself, but b
            // already is, so c must keep CK = 0.
            VoucherStore(db).review(kindOf('C'), {b, c}, QStringLiteral("李审"));
            // QFAIL leaves the test function, so the checks after the catch run only when the
            // refusal came. The same pattern is used for the other expected refusals.
            QFAIL("stale list reviewed");
        } catch (const Refused& r) {
            // This refusal carries no text, unlike those of commit and pay, whose words the later
            // tests compare.
            QVERIFY(r.text.isEmpty());
        }
        QCOMPARE(count(db, QStringLiteral("SELECT CK FROM 采购单 WHERE id = ?"), {c}), 0);
    }

    void firstIssue_data()
    {
        QTest::addColumn<char>("letter");
        QTest::newRow("purchase") << 'C';
        QTest::newRow("processing") << 'J';
        QTest::newRow("stock") << 'K';
    }
    // Follows one voucher of each kind from prepare through the preview's rows to commit and on to
    // the next number. Each kind gets two lines that belong to the voucher and at least one that
    // must stay out, so both a missing and a surplus line change the counts.
    void firstIssue()
    {
        QFETCH(char, letter);
        TestHome home;
        const Db db = home.db();
        const VoucherKind& k = kindOf(letter);
        QVariant clicked;
        QString party = QStringLiteral("张三");
        // otherHousehold is set only for the stock kind and stays invalid for the others; the
        // check near the end depends on that.
        QVariant unreviewed, otherHousehold;
        if (letter == 'C') {
            party = QStringLiteral("甲厂");
            // 100 × 1.125 = 112.5 and 10 × 2.5 = 25. A purchase line has no bonus, so the price
            // alone gives the same total as the other kinds reach with one.
            clicked = addPurchase(db, party, 100, 1.125, 1);
            addPurchase(db, party, 10, 2.5, 1);
            unreviewed = addPurchase(db, party, 5, 1, 0);
        } else if (letter == 'J') {
            // The bonus is added to the price of each piece: 100 × (1.1 + 0.025) = 112.5 and 10 ×
            // (2.4 + 0.1) = 25. Leaving it out would give 134 instead of 137.5.
            clicked = addProcessing(db, party, 100, 1.1, 0.025, 1);
            addProcessing(db, party, 10, 2.4, 0.1, 1);
            // Same party but CK = 0: a line not yet reviewed must not be drawn into the voucher.
            unreviewed = addProcessing(db, party, 5, 1, 0, 0);
        } else {
            // The clicked stock order also holds a line of another household;
            // the household's line of another order belongs to the voucher.
            clicked = addStockOrder(db, QStringLiteral("KC14000001"), party, 100, 1.1, 0.025);
            // A stock voucher is gathered by household, not by order number. This line shares the
            // clicked line's order and still has to stay unissued.
            otherHousehold = addStockOrder(db, QStringLiteral("KC14000001"), QStringLiteral("李四"), 7, 1, 0);
            addStockOrder(db, QStringLiteral("KC14000002"), party, 10, 2.4, 0.1, QStringLiteral("别的主管"));
            unreviewed = addStockOrder(db, QStringLiteral("KC14000002"), party, 5, 1, 0, {}, 0);
        }
        const VoucherStore store(db);
        // prepare writes the parameters and holds the number but does not mark the lines as
        // issued; that waits for commit. The clerk's name has blanks around it to show that it is
        // trimmed.
        const VoucherStore::Issue issue = store.prepare(k, clicked, false, QStringLiteral(" 开票员 "), true);
        const QString number = QString(QLatin1Char(letter)) + QStringLiteral("14000001");
        QCOMPARE(issue.number, number);
        QCOMPARE(issue.party, party);
        QCOMPARE(issue.lineIds.size(), 2);
        // C: 112.5 + 25 = 137.5; J and K: 112.5 + 25 = 137.5 with the bonus.
        QCOMPARE(issue.total.text(), QStringLiteral("137.5"));
        QCOMPARE(issue.parameters.value(0), number);
        // Only stock orders have a supervisor to print. The voucher shows 王主管 and not 别的主管, who
        // stands on the line from the second order.
        QCOMPARE(issue.parameters.value(1), letter == 'K' ? QStringLiteral("王主管") : QString());
        QCOMPARE(issue.parameters.value(2), QStringLiteral("开票员"));
        QCOMPARE(issue.parameters.value(3), QStringLiteral("1"));
        // 参数传递 holds a single row for the current voucher, and its 参数1 is the number also found at
        // index 0 of the parameters.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 参数传递")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 参数1 FROM 参数传递")).toString(), number);

        // previewStatement returns the SQL and fills values with what has to be bound to it, so
        // the two must be used together. It is run before commit, while the lines are still
        // unissued, and lists the line of 100 first.
        QVariantList values;
        const QString sql = store.previewStatement(issue, values);
        const QList<QVariantMap> rows = db.rows(sql, values);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(QStringLiteral("数量")).toDouble(), 100.0);

        // commit returns what it booked: 100 + 10 = 110 pieces and 137.5, the same total that the
        // preview showed.
        const VoucherStore::Booked booked = store.commit(issue);
        QCOMPARE(booked.quantity.text(), QStringLiteral("110"));
        QCOMPARE(booked.amount.text(), QStringLiteral("137.5"));
        const QVariantMap p = payable(db, number);
        QCOMPARE(p.value(QStringLiteral("对方单位")).toString(), party);
        QCOMPARE(p.value(QStringLiteral("应付")).toDouble(), 137.5);
        // What the firm owes goes to 应付, and 应收 stays 0, so the row counts as a payable alone.
        QCOMPARE(p.value(QStringLiteral("应收")).toDouble(), 0.0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 凭证号 = ? AND 是否开单 = 1").arg(k.table), {number}), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT 是否开单 FROM %1 WHERE id = ?").arg(k.table), {unreviewed}), 0);
        // Without this test the purchase and processing rows would query the stock table with an
        // invalid id.
        if (otherHousehold.isValid())
            QCOMPARE(count(db, QStringLiteral("SELECT 是否开单 FROM 库存生产单 WHERE id = ?"), {otherHousehold}), 0);
        // The next voucher of the kind counts on.
        QCOMPARE(DocumentNumbers::next(db, k.numbers()), QString(QLatin1Char(letter)) + QStringLiteral("14000002"));
    }

    void partyStoredWithBlanks_data()
    {
        QTest::addColumn<char>("letter");
        QTest::newRow("purchase") << 'C';
        QTest::newRow("processing") << 'J';
    }
    void partyStoredWithBlanks()
    {
        QFETCH(char, letter);
        TestHome home;
        const Db db = home.db();
        const VoucherKind& k = kindOf(letter);
        // One party, stored with and without blanks around its name.
        QVariantList ids;
        // The three spellings differ only in blanks. A plain comparison of the stored names would
        // split one party's debt over several vouchers.
        for (const QString& party : {QStringLiteral("王五 "), QStringLiteral(" 王五"), QStringLiteral("王五")})
            ids << (letter == 'C' ? addPurchase(db, party, 10, 1, 1) : addProcessing(db, party, 10, 1, 0, 1));
        const VoucherStore store(db);
        // The clicked line is the one stored as "王五 " with a trailing blank, so the trimming has
        // to work on both the clicked name and the names it is compared with.
        const VoucherStore::Issue issue = store.prepare(k, ids[0], false, {}, true);
        QCOMPARE(issue.party, QStringLiteral("王五"));
        QCOMPARE(issue.lineIds, ids);
        // The asked name is trimmed as well. This second prepare still finds all three lines
        // because the first one has not issued them.
        QCOMPARE(store.prepareForParty(k, QStringLiteral("王五 "), {}, {}).lineIds, ids);
        store.commit(issue);
        QCOMPARE(payable(db, issue.number).value(QStringLiteral("对方单位")).toString(), QStringLiteral("王五"));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 是否开单 = 1").arg(k.table)), 3);
    }

    // A voucher whose lines come to nothing owes nothing: its lines are
    // issued under its number and no payable of 0 is left that no payment
    // could settle.
    void voucherOfNoAmountBooksNoPayable()
    {
        TestHome home;
        const Db db = home.db();
        // Either factor can be the zero one: 10 × 0 and 0 × 2. Both lines are reviewed, so both
        // belong to the voucher although neither adds to it.
        const QVariantList ids{addProcessing(db, QStringLiteral("王五"), 10, 0, 0, 1), addProcessing(db, QStringLiteral("王五"), 0, 2, 0, 1)};
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf('J'), ids[0], false, {}, true);
        QCOMPARE(issue.lineIds, ids);
        QCOMPARE(store.commit(issue).amount, Money());
        // The lines are issued all the same; left open, they would turn up again in the
        // household's next voucher.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1 AND 凭证号 = '%1'").arg(issue.number)), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 0);
    }

    // The third argument of prepare asks for a reprint. The lines are then found by the clicked
    // line's stored number, so the third line, reviewed but without a number, is not added to a
    // paper that was already issued.
    void reprintPrintsTheStoredNumberAndWritesNothing()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1, QStringLiteral("J14000005"));
        addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1, QStringLiteral("J14000005"));
        addProcessing(db, QStringLiteral("张三"), 3, 1, 0, 1);  // reviewed after the issue
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf('J'), a, true, QStringLiteral("开票员"), true);
        QCOMPARE(issue.number, QStringLiteral("J14000005"));
        QCOMPARE(issue.lineIds.size(), 2);
        QVERIFY(!issue.firstIssue);
        // commit is called for a reprint as well and must do nothing. Were it to write, a second
        // payable for J14000005 would appear or the third line would be issued.
        store.commit(issue);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 0")), 1);
    }

    // Three ways in which a line can drop out of the voucher: issued under another number, no
    // longer reviewed, or gone.
    void lineChangedBetweenPreviewAndPrint_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("issued") << "UPDATE 生产明细账 SET 是否开单 = 1, 凭证号 = 'J14000099' WHERE id = ?";
        QTest::newRow("reverse-reviewed") << "UPDATE 生产明细账 SET CK = 0 WHERE id = ?";
        QTest::newRow("deleted") << "DELETE FROM 生产明细账 WHERE id = ?";
    }
    void lineChangedBetweenPreviewAndPrint()
    {
        QFETCH(QString, change);
        TestHome home;
        const Db db = home.db();
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1);
        const QVariant b = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1);
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf('J'), a, false, {}, true);
        // The change hits b, while the voucher was prepared from a. commit therefore has to check
        // each line it was prepared with, not just the clicked one, and refuse the whole voucher
        // when one is lost.
        home.otherWorkstation().exec(change, {b});
        try {
            store.commit(issue);
            QFAIL("committed a changed voucher");
        } catch (const Refused& r) {
            // A line that is no longer open for the voucher is answered with NumberTakenMessage. A
            // line still open but with other values gets LinesChangedMessage, as the next test
            // shows.
            QCOMPARE(r.text, vouchers::NumberTakenMessage);
        }
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 凭证号 = 'J14000001'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 0);
    }

    void lineCorrectedBetweenPreviewAndPrint_data()
    {
        // A reviewer's correction in 加工详情 after the preview printed 220.
        QTest::addColumn<QString>("column");
        // The values have different types, so the column is a QVariant and each value is wrapped
        // explicitly; QtTest checks a row's types against the declared columns.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("price") << "单价" << QVariant(9.5);
        QTest::newRow("bonus") << "提成" << QVariant(0.5);
        QTest::newRow("quantity") << "加工数量" << QVariant(101);
        QTest::newRow("party") << "加工户" << QVariant(QStringLiteral("李四"));
    }
    void lineCorrectedBetweenPreviewAndPrint()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        TestHome home;
        const Db db = home.db();
        // 100 × 1.5 = 150 and 70 × 1 = 70, together 220.
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 100, 1.5, 0, 1);
        const QVariant b = addProcessing(db, QStringLiteral("张三"), 70, 1, 0, 1);
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf('J'), a, false, {}, true);
        QCOMPARE(issue.total.text(), QStringLiteral("220"));
        // A column name cannot be bound as a parameter, so it is put into the text, while value
        // and id are bound. The corrected line stays reviewed and unissued, so only a comparison
        // with the previewed values can notice the change.
        home.otherWorkstation().exec(QStringLiteral("UPDATE 生产明细账 SET %1 = ? WHERE id = ?").arg(column), {value, a});
        try {
            store.commit(issue);
            QFAIL("committed a voucher whose lines were corrected");
        } catch (const Refused& r) {
            QCOMPARE(r.text, vouchers::LinesChangedMessage);
        }
        // Neither the flag nor the number may be left behind on any line: a refused commit leaves
        // no half-issued voucher.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1 OR 凭证号 <> '0'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 0);
        // A fresh preview shows what is there now and commits it.
        const VoucherStore::Issue again = store.prepare(kindOf('J'), b, false, {}, true);
        // The new total depends on the correction: price 100 × 9.5 + 70 = 1020, bonus 100 × (1.5 +
        // 0.5) + 70 = 270, quantity 101 × 1.5 + 70 = 221.5. With the party changed, a belongs to
        // 李四 and the voucher prepared from b holds 70 alone.
        QCOMPARE(store.commit(again).amount, again.total);
        QCOMPARE(payable(db, again.number).value(QStringLiteral("应付")).toDouble(), again.total.toDouble());
    }

    // The hold in 预留单号 keeps other previews off the number but cannot stop a payable written
    // directly. commit has to look again at whether the number is in use, and then leave the line
    // unissued.
    void numberTakenMeanwhileCommitsNothing()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1);
        const VoucherStore::Issue issue = VoucherStore(db).prepare(kindOf('J'), a, false, {}, true);
        addPayable(home.otherWorkstation(), QStringLiteral("J14000001"), QStringLiteral("李四"), 5);
        // A new VoucherStore commits what another one prepared: what commit needs is in the Issue
        // and the database, not in the store object.
        QVERIFY_THROWS_EXCEPTION(Refused, VoucherStore(db).commit(issue));
        QCOMPARE(count(db, QStringLiteral("SELECT 是否开单 FROM 生产明细账 WHERE id = ?"), {a}), 0);
    }

    void twoClerksPreviewAtOnceAndBothPrint()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant lines[2] = {addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1),
                                   addProcessing(db, QStringLiteral("李四"), 20, 1, 0, 1)};
        // Both previews stand open at once, each on its own connection and
        // thread, before either prints.
        const ConnectionSettings dbSettings = home.dbSettings();
        // Neither thread can commit until both have their number. Without the latch one could
        // finish before the other begins, and the test would no longer show two numbers held at
        // once.
        std::latch bothOpen(2);
        QString numbers[2];
        QString failure;
        std::mutex m;
        auto issueOne = [&](int which) {
            // Each thread opens a connection under its own name and closes it itself. Sharing one
            // would put both clerks on the same connection and hide the contest for the number.
            const QString name = QStringLiteral("cc:voucher-%1").arg(which);
            try {
                const VoucherStore store(Db::openSeparate(dbSettings, name, false));
                const VoucherStore::Issue issue = store.prepare(kindOf('J'), lines[which], false, {}, true);
                // Each thread writes its own element, so no lock is needed here; failure is shared
                // and is changed only under the mutex. The main thread reads both after the joins.
                numbers[which] = issue.number;
                bothOpen.arrive_and_wait();
                store.commit(issue);
            } catch (const Refused& r) {
                const std::lock_guard<std::mutex> lock(m);
                failure += QStringLiteral("refused: ") + r.text;
            } catch (const DbError& e) {
                const std::lock_guard<std::mutex> lock(m);
                failure += e.boxText();
            }
            // Stands after the try block, where the store and its Db are already destroyed, so the
            // named connection is closed once its users are gone, also after an exception.
            Db::close(name);
        };
        std::thread a(issueOne, 0), b(issueOne, 1);
        a.join();
        b.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList issued{numbers[0], numbers[1]};
        // Which thread gets the first number is left to chance, so the pair is sorted before it is
        // compared. The loop below then checks that each line carries the number its own thread
        // was given.
        issued.sort();
        QCOMPARE(issued, (QStringList{QStringLiteral("J14000001"), QStringLiteral("J14000002")}));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(db.scalar(QStringLiteral("SELECT 凭证号 FROM 生产明细账 WHERE id = ?"), {lines[i]}).toString(), numbers[i]);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(DISTINCT 凭证号) FROM 应收应付")), 2);
        // A commit also removes its hold; a row left here would mean that a printed number still
        // counts as reserved.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号")), 0);
    }

    void twoClerksPreviewOneHousehold()
    {
        // The same lines in two previews: the second print is refused as
        // before, and its number goes back.
        TestHome home;
        const Db db = home.db();
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1);
        const VoucherStore here(db), there(home.otherWorkstation());
        const VoucherStore::Issue first = here.prepare(kindOf('J'), a, false, {}, true);
        // The second preview may open although its line is already in the first: prepare reserves
        // the number, not the lines. Which preview wins is settled by the first commit.
        const VoucherStore::Issue second = there.prepare(kindOf('J'), a, false, {}, true);
        QCOMPARE(second.number, QStringLiteral("J14000002"));
        here.commit(first);
        QVERIFY_THROWS_EXCEPTION(Refused, there.commit(second));
        // The refused commit does not give the number back by itself here; release does. Only then
        // can the next preview take J14000002 instead of J14000003.
        there.release(second);
        const QVariant b = addProcessing(db, QStringLiteral("李四"), 10, 1, 0, 1);
        QCOMPARE(here.prepare(kindOf('J'), b, false, {}, true).number, QStringLiteral("J14000002"));
    }

    void numberGivenBack_data()
    {
        // Previews opened in turn on two workstations (a, b, c ...); the ones
        // named are closed without printing; then the next preview opens.
        QTest::addColumn<int>("opened");
        QTest::addColumn<QList<int>>("closed");
        QTest::addColumn<QString>("next");
        QTest::newRow("the only one") << 1 << QList<int>{0} << "J14000001";
        QTest::newRow("the first of two") << 2 << QList<int>{0} << "J14000001";
        QTest::newRow("the last of two") << 2 << QList<int>{1} << "J14000002";
        // Indexes 3, 1 and 2 give back J14000004, J14000002 and J14000003. The lowest is taken
        // first, whatever the order of closing.
        QTest::newRow("the lowest of those given back") << 4 << QList<int>{3, 1, 2} << "J14000002";
        // With nothing given back, the three open holds count as used and the serial goes on to 4.
        QTest::newRow("none") << 3 << QList<int>{} << "J14000004";
    }
    void numberGivenBack()
    {
        QFETCH(int, opened);
        QFETCH(QList<int>, closed);
        QFETCH(QString, next);
        TestHome home;
        const Db db = home.db();
        const Db other = home.otherWorkstation();
        QList<VoucherStore::Issue> previews;
        for (int i = 0; i < opened; ++i) {
            const QVariant line = addProcessing(db, QStringLiteral("户%1").arg(i), 1, 1, 0, 1);
            // Even indexes preview on the first workstation and odd ones on the other, so the
            // holds of one have to be visible to the other for the numbers to run on without a
            // gap.
            previews << VoucherStore(i % 2 ? other : db).prepare(kindOf('J'), line, false, {}, true);
            QCOMPARE(previews.last().number, QStringLiteral("J1400000%1").arg(i + 1));
        }
        // Previews opened on the other workstation are released through this connection too, so
        // giving back goes by the Issue and not by the connection that prepared it.
        for (int i : closed)
            VoucherStore(db).release(previews[i]);
        const QVariant line = addProcessing(db, QStringLiteral("新户"), 1, 1, 0, 1);
        // nextToReserve only names the number that prepare is about to take; it takes nothing,
        // since the prepare below still receives the same one.
        QCOMPARE(DocumentNumbers::nextToReserve(db, kindOf('J').numbers()), next);
        const VoucherStore::Issue taken = VoucherStore(other).prepare(kindOf('J'), line, false, {}, true);
        QCOMPARE(taken.number, next);
        // It prints under that number; every other number is still held
        // by its own preview, the rest wait for the next previews.
        VoucherStore(other).commit(taken);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 凭证号 FROM 生产明细账 WHERE id = ?"), {line}).toString(), next);
        for (int i = 0; i < opened; ++i)
            if (!closed.contains(i))
                QCOMPARE(VoucherStore(db).commit(previews[i]).amount.text(), QStringLiteral("1"));
        // Only rows with a holder are counted. Numbers given back stay in the table with an empty
        // 持有者: when 2, 3 and 4 come back and 2 is printed, 3 and 4 still wait there.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号 WHERE 持有者 <> ''")), 0);
    }

    void givenBackNumberCarriedMeanwhileIsSkipped()
    {
        // A number given back and then typed on a payable by hand is not
        // taken again; the splash's preview takes numbers the same way.
        TestHome home;
        const Db db = home.db();
        const VoucherStore store(db);
        const VoucherStore::Issue first = store.prepare(kindOf('J'), addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 1), false, {}, true);
        store.release(first);
        // J14000001 is now both given back and carried by a payable. Taking the lowest free number
        // without asking whether it is in use would hand it out a second time.
        addPayable(home.otherWorkstation(), first.number, QStringLiteral("李四"), 5);
        addProcessing(db, QStringLiteral("王五"), 1, 1, 0, 1);
        QCOMPARE(store.prepareForParty(kindOf('J'), QStringLiteral("王五"), {}, {}).number, QStringLiteral("J14000002"));
    }

    // The first preview opens one minute before the new year and the second on the first morning.
    // A number given back is of use only while its year matches the clock's, or a voucher of 2015
    // would be printed under K14.
    void givenBackLastYearIsNotTakenThisYear()
    {
        TestHome home;
        const Db db = home.db();
        const VoucherStore store(db);
        clock::set(QDateTime(QDate(2014, 12, 31), QTime(23, 59)));
        const VoucherStore::Issue old = store.prepare(kindOf('K'), addStockOrder(db, QStringLiteral("KC1"), QStringLiteral("张三"), 1, 1, 0), false, {}, true);
        QCOMPARE(old.number, QStringLiteral("K14000001"));
        store.release(old);
        clock::set(QDateTime(QDate(2015, 1, 1), QTime(8, 0)));
        const VoucherStore::Issue fresh = store.prepare(kindOf('K'), addStockOrder(db, QStringLiteral("KC2"), QStringLiteral("李四"), 1, 1, 0), false, {}, true);
        QCOMPARE(fresh.number, QStringLiteral("K15000001"));
        // The new preview's hold is the one row left, so last year's leftover was cleared away
        // instead of waiting forever for a year that will not return.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号")), 1);
    }

    // A reprint uses a number that already belongs to its lines. Holding it would be pointless,
    // and giving it back later would offer an issued number to the next preview, so holder stays
    // empty.
    void reprintHoldsNothing()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant a = addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1, QStringLiteral("J14000005"));
        const VoucherStore::Issue issue = VoucherStore(db).prepare(kindOf('J'), a, true, {}, true);
        QVERIFY(issue.holder.isEmpty());
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号")), 0);
    }

    void numberOfAPreviewThatStoppedComesBackAfterItsLease_data()
    {
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("stopped: taken over") << false << "J14000001";
        QTest::newRow("renewed: kept") << true << "J14000002";
    }
    void numberOfAPreviewThatStoppedComesBackAfterItsLease()
    {
        QFETCH(bool, renewed);
        QFETCH(QString, taken);
        TestHome home;
        const Db db = home.db();
        // The lease is shortened so that it runs out within the test.
        DocumentNumbers::setLease({1, 1});
        // setLease is static and would act on later tests too. The guard restores the default even
        // when a failed check leaves the function early.
        const auto restore = qScopeGuard([] { DocumentNumbers::setLease({}); });
        const VoucherStore here(db), there(home.otherWorkstation());
        const VoucherStore::Issue stopped = here.prepare(kindOf('J'), addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 1), false, {}, true);
        // Six waits of 300 ms make 1.8 s, longer than the lease. Renewing after each wait keeps
        // the hold alive throughout; without it the hold has run out when the other clerk
        // prepares.
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(300);
            if (renewed)
                QVERIFY(here.renew(stopped));
        }
        const VoucherStore::Issue next = there.prepare(kindOf('J'), addProcessing(db, QStringLiteral("李四"), 1, 1, 0, 1), false, {}, true);
        QCOMPARE(next.number, taken);
        there.commit(next);
        // With the hold renewed both previews keep their own number, so both can commit.
        if (renewed) {
            here.commit(stopped);
            return;
        }
        // The stopped preview wakes up: its number is no longer its own.
        QVERIFY(!here.renew(stopped));
        try {
            here.commit(stopped);
            QFAIL("issued a number taken over by another preview");
        } catch (const Refused& r) {
            QCOMPARE(r.text, vouchers::NumberTakenMessage);
        }
        // The one issued line is that of the preview that took the number over.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")), 1);
    }

    // A lease that has run out only allows others to take the number; it does not take it from the
    // preview by itself. After 1.5 s nobody has asked for C14000001, so the late print still goes
    // through.
    void leaseRunOutButNumberUntakenStillPrints()
    {
        TestHome home;
        const Db db = home.db();
        DocumentNumbers::setLease({1, 1});
        const auto restore = qScopeGuard([] { DocumentNumbers::setLease({}); });
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf('C'), addPurchase(db, QStringLiteral("甲厂"), 1, 1, 1), false, {}, true);
        QTest::qWait(1500);
        QCOMPARE(store.commit(issue).amount.text(), QStringLiteral("1"));
        QCOMPARE(payable(db, QStringLiteral("C14000001")).value(QStringLiteral("应付")).toDouble(), 1.0);
    }

    void reverseReviewDeletesThePayableAndEveryPayment_data()
    {
        QTest::addColumn<QStringList>("payments");
        QTest::newRow("unpaid") << QStringList{};
        QTest::newRow("one part") << QStringList{QStringLiteral("30")};
        QTest::newRow("two parts") << QStringList{QStringLiteral("30"), QStringLiteral("20.5")};
    }
    void reverseReviewDeletesThePayableAndEveryPayment()
    {
        QFETCH(QStringList, payments);
        TestHome home;
        const Db db = home.db();
        // The processing line carries the same number as the stock voucher on purpose:
        // reverseReview has to stay within the table of the kind it is given.
        addProcessing(db, QStringLiteral("张三"), 10, 10, 0, 1, QStringLiteral("K14000003"));
        addStockOrder(db, QStringLiteral("KC1"), QStringLiteral("张三"), 10, 10, 0);
        db.exec(QStringLiteral("UPDATE 库存生产单 SET 凭证号 = 'K14000003', 是否开单 = 1"));
        addPayable(db, QStringLiteral("K14000003"), QStringLiteral("张三"), 100);
        const VoucherStore store(db);
        // A stock voucher may be paid in parts. 30 + 20.5 = 50.5 stays below the 100 owed, so the
        // payable is still there for the reverse review to delete.
        for (const QString& p : payments)
            store.pay(QStringLiteral("K14000003"), Money::fromTyped(p), {});
        // paymentsOf gives the number of payments and their sum, which the question to the user
        // quotes: 2 payments, 50.5 in all.
        const VoucherStore::Payments paid = store.paymentsOf(QStringLiteral("K14000003"));
        QCOMPARE(paid.count, payments.size());
        if (payments.size() == 2)
            QCOMPARE(VoucherStore::reversePaymentsQuestion(QStringLiteral("K14000003"), paid),
                     QStringLiteral("凭证号K14000003已付款2笔，共50.5元，反审核将同时删除这些付款记录，是否继续？"));

        // Another party text or kind matches nothing and changes nothing.
        QCOMPARE(store.reverseReview(kindOf('K'), QStringLiteral("K14000003"), QStringLiteral("李")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 1);

        // The party text matches as a part of the name, so "张" finds 张三, and the result is the
        // number of lines reversed. A result of 0, as for "李", has to leave payable and payments
        // alone.
        QCOMPARE(store.reverseReview(kindOf('K'), QStringLiteral("K14000003"), QStringLiteral("张")), 1);
        const QVariantMap line = db.firstRow(QStringLiteral("SELECT * FROM 库存生产单"));
        // The line goes back to its state before the review: number '0', reviewer NoThing, CK 0.
        // It can then be corrected and reviewed again.
        QCOMPARE(line.value(QStringLiteral("凭证号")).toString(), QStringLiteral("0"));
        QCOMPARE(line.value(QStringLiteral("审核人")).toString(), QStringLiteral("NoThing"));
        QCOMPARE(line.value(QStringLiteral("CK")).toInt(), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 0);
        // The payments go together with the payable; a payment left behind would stand in the
        // journal for a voucher that no longer exists.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), 0);
        // The processing line of the same number was not in the view.
        QCOMPARE(count(db, QStringLiteral("SELECT CK FROM 生产明细账")), 1);
    }

    void payment_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero") << "C14000001" << "0" << "打款金额必须大于0！";
        QTest::newRow("negative") << "C14000001" << "-100" << "打款金额必须大于0！";
        // The window's prompt text is read as an amount of zero, so a receipt confirmed without
        // typing is refused like any other zero. Numbers starting with X are worded as receipts,
        // the others as payments.
        QTest::newRow("zero receipt") << "X14000001" << "在此输入收款金额" << "收款金额必须大于0！";
        // Refused in the words of the payment window.
        QTest::newRow("above the debt") << "C14000001" << "39923.85" << "打款金额超过欠款金额！";
        // 39923.85 is one fen more than the 39923.84 open, the smallest excess that can be paid in
        // fen.
        QTest::newRow("above the receivable") << "X14000001" << "39923.85" << "收款金额超过应收金额！";
        // 100 would be a valid part for a C voucher, but processing vouchers are settled whole or
        // not at all.
        QTest::newRow("part of a processing voucher") << "J14000001" << "100" << "加工凭证只能付全款！";
    }
    void payment()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        TestHome home;
        const Db db = home.db();
        // The last argument makes the row a receivable, which the X numbers need; for the others
        // the amount is booked as owed.
        addPayable(db, number, QStringLiteral("甲厂"), 39923.84, number.startsWith(QLatin1Char('X')));
        try {
            VoucherStore(db).pay(number, Money::fromTyped(amount), QStringLiteral("甲厂"));
            QFAIL("payment taken");
        } catch (const Refused& r) {
            QCOMPARE(r.text, refusal);
        }
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), 0);
        // A refusal leaves no trace: no journal entry and an unchanged 金额.
        QCOMPARE(payable(db, number).value(QStringLiteral("金额")).toDouble(), 39923.84);
    }

    void paidInThreeParts()
    {
        TestHome home;
        const Db db = home.db();
        // The name on the line has blanks, and pay is given no party below, so the summary 付甲厂订金
        // shows that the name is taken from the line and trimmed.
        const QVariant line = addPurchase(db, QStringLiteral(" 甲厂 "), 1, 39923.84, 1);
        db.exec(QStringLiteral("UPDATE 采购单 SET 凭证号 = 'C14000001'"));
        addPayable(db, QStringLiteral("C14000001"), QStringLiteral("甲厂"), 39923.84);
        const VoucherStore store(db);
        // A payment that leaves something open is booked as 订金, the one that settles the voucher
        // as 货款. Paid::full tells the caller which of the two it was.
        QCOMPARE(store.pay(QStringLiteral("C14000001"), Money::fromTyped(QStringLiteral("12428.59")), {}).summary,
                 QStringLiteral("付甲厂订金"));
        QVERIFY(!store.pay(QStringLiteral("C14000001"), Money::fromTyped(QStringLiteral("11413.32")), {}).full);
        QCOMPARE(store.openAmount(QStringLiteral("C14000001"))->amount.text(), QStringLiteral("16081.93"));
        // Exactly the rest left by the first two parts. If it were off by a tiny fraction, the
        // voucher would stay open or the payment be refused as too high.
        const VoucherStore::Paid last = store.pay(QStringLiteral("C14000001"), Money::fromTyped(QStringLiteral("16081.93")), {});
        QVERIFY(last.full);
        QCOMPARE(last.summary, QStringLiteral("付甲厂货款"));
        // Settling deletes the row, so openAmount has nothing to return and the voucher disappears
        // from the open list.
        QVERIFY(!store.openAmount(QStringLiteral("C14000001")));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账 WHERE 凭证号 = 'C14000001'")), 3);
        // Ordered by id, the first row is the first payment. A purchase is entered under 支出 and
        // again under 材料费, while 加工费 stays 0 and 余额 is left NULL.
        const QVariantMap cash = db.firstRow(QStringLiteral("SELECT * FROM 现金日记账 ORDER BY id"));
        QCOMPARE(cash.value(QStringLiteral("支出")).toDouble(), 12428.59);
        QCOMPARE(cash.value(QStringLiteral("材料费")).toDouble(), 12428.59);
        QCOMPARE(cash.value(QStringLiteral("加工费")).toDouble(), 0.0);
        QVERIFY(cash.value(QStringLiteral("余额")).isNull());
        QCOMPARE(cash.value(QStringLiteral("日期")).toDate(), QDate(2014, 5, 6));
        // The line was given a number but not marked as issued when it was set up; after the
        // payments it reads as issued.
        QCOMPARE(count(db, QStringLiteral("SELECT 是否开单 FROM 采购单 WHERE id = ?"), {line}), 1);
    }

    void paymentsInFen_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("open");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("left");
        // An amount with fractions of a fen is refused and the open 100 stays. A left of -1
        // further down is a marker for a row that has to be gone, not an amount.
        QTest::newRow("four decimals") << "C14000001" << 100.0 << "33.3333" << vouchers::PaymentFenMessage << 100.0;
        QTest::newRow("three decimals received") << "X14000001" << 100.0 << "0.005" << vouchers::ReceiptFenMessage << 100.0;
        QTest::newRow("fen") << "C14000001" << 100.0 << "33.33" << "" << 66.67;
        // An open amount may itself have four decimals. It can still be paid exactly, since
        // otherwise no amount in fen would ever settle it.
        QTest::newRow("an older open amount in full") << "C14000001" << 66.6667 << "66.6667" << "" << -1.0;
        // The empty refusal is filled in by the test body, as this case ends in an overflow_error
        // and not in a Refused.
        QTest::newRow("too large") << "C14000001" << 100.0 << "1e400" << "" << 100.0;
    }
    void paymentsInFen()
    {
        QFETCH(QString, number);
        QFETCH(double, open);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QFETCH(double, left);
        TestHome home;
        const Db db = home.db();
        const bool receivable = number.startsWith(QLatin1Char('X'));
        addPayable(db, number, QStringLiteral("甲厂"), open, receivable);
        // Stays empty when the payment was taken, so one comparison covers accepted and refused
        // amounts alike.
        QString refused;
        try {
            VoucherStore(db).pay(number, Money::fromTyped(amount), QStringLiteral("甲厂"));
        } catch (const Refused& r) {
            refused = r.text;
        } catch (const std::overflow_error&) {
            refused = num::outOfRangeMessage();  // what the payment window shows
        }
        // Has to come before the comparisons: the text is compared first, and the last check
        // expects a journal entry whenever refusal is empty.
        if (amount == QStringLiteral("1e400"))
            refusal = num::outOfRangeMessage();
        QCOMPARE(refused, refusal);
        const QVariantMap row = payable(db, number);
        if (left < 0) {
            QVERIFY(row.isEmpty());
        } else {
            QCOMPARE(row.value(receivable ? QStringLiteral("应收") : QStringLiteral("应付")).toDouble(), left);
        }
        // Exactly one journal row for an accepted payment and none for a refused one.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), refusal.isEmpty() ? 1 : 0);
    }

    void receiptsWhileOrderLinesAreStored()
    {
        // 300 lines of 10 stored on one voucher on one workstation while
        // another records 300 receipts of 1: every addition and every
        // receipt counts.
        TestHome home;
        const Db db = home.db();
        const QString number = QStringLiteral("X14000007");
        // 10000 is far more than the 300 received in all, so the voucher is never settled during
        // the run and its row is there for both threads throughout.
        addPayable(db, number, QStringLiteral("客户甲"), 10000, true);
        const ConnectionSettings dbSettings = home.dbSettings();
        QString failure;
        std::mutex m;
        auto run = [&](int which) {
            const QString name = QStringLiteral("cc:receivable-%1").arg(which);
            try {
                const Db own = Db::openSeparate(dbSettings, name, false);
                for (int i = 0; i < 300; ++i) {
                    // Thread 0 stores order lines and thread 1 records receipts, each on its own
                    // connection. If either read the amount and wrote back a stale result, some of
                    // the other's changes would be lost.
                    if (which == 0)
                        OrderStore(own).store(orderLine(QStringLiteral("10"), QStringLiteral("1")), number);
                    else
                        VoucherStore(own).pay(number, Money::fromTyped(QStringLiteral("1")), {});
                }
            } catch (const Refused& r) {
                std::lock_guard<std::mutex> lock(m);
                failure += r.text;
            } catch (const DbError& e) {
                std::lock_guard<std::mutex> lock(m);
                failure += e.boxText();
            }
            Db::close(name);
        };
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The 300 order lines were added to the existing row and opened no further ones.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 1);
        const QVariantMap row = payable(db, number);
        // 10000 + 300 × 10 - 300 × 1 = 12700 is still open. 金额 keeps the whole sum, 10000 + 3000 =
        // 13000, as receipts do not lower it.
        QCOMPARE(row.value(QStringLiteral("应收")).toDouble(), 12700.0);
        QCOMPARE(row.value(QStringLiteral("金额")).toDouble(), 13000.0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账 WHERE 凭证号 = ?"), {number}), 300);
    }

    void receiptWaitsForAnOrderLineHeldBack()
    {
        // A third workstation holds the receivable's row, so the order line
        // stored first waits inside its transaction; a receipt of the whole
        // open amount comes meanwhile. The line's 10 stays open whichever
        // commits first: the receipt neither overwrites nor deletes it.
        TestHome home;
        const Db db = home.db();
        const QString number = QStringLiteral("X14000007");
        addPayable(db, number, QStringLiteral("客户甲"), 10000, true);
        const ConnectionSettings dbSettings = home.dbSettings();
        // held tells the main thread that the row is locked, and release tells the holder to let
        // go. Both are atomic because they are written in one thread and polled in another.
        std::atomic<bool> held{false}, release{false};
        QString failure;
        std::mutex m;
        auto failed = [&](const QString& text) {
            std::lock_guard<std::mutex> lock(m);
            failure += text;
        };
        // Runs body on a connection of its own and closes it afterwards, also when body throws.
        // The Db passed in is a temporary that is gone before the close. Errors are collected,
        // since an exception leaving a thread would end the whole program.
        auto separately = [&](const QString& name, const std::function<void(const Db&)>& body) {
            try {
                body(Db::openSeparate(dbSettings, name, false));
            } catch (const Refused& r) {
                failed(r.text);
            } catch (const DbError& e) {
                failed(e.boxText());
            }
            Db::close(name);
        };
        std::thread holder([&] {
            separately(QStringLiteral("cc:holder"), [&](const Db& own) {
                own.transaction([&] {
                    // Sets the column to its own value: the data stay the same, but the row is
                    // locked until the transaction ends.
                    own.exec(QStringLiteral("UPDATE 应收应付 SET 对方单位 = 对方单位 WHERE 凭证号 = ?"), {number});
                    held = true;
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                });
            });
        });
        // The order line may start only once the lock is in place; started earlier it could commit
        // without waiting at all.
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::thread order([&] {
            separately(QStringLiteral("cc:order"), [&](const Db& own) {
                OrderStore(own).store(orderLine(QStringLiteral("10"), QStringLiteral("1")), number);
            });
        });
        // Gives the order line time to reach the lock before the receipt starts. The pause only
        // makes the intended overlap likely; the results checked below are the same for either
        // order of commits.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::thread receipt([&] {
            separately(QStringLiteral("cc:receipt"), [&](const Db& own) {
                VoucherStore(own).pay(number, Money::fromTyped(QStringLiteral("10000")), {});
            });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        release = true;
        holder.join();
        order.join();
        receipt.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Line first: 10000 + 10 - 10000 = 10. Receipt first: the 10000 are settled and the line's
        // 10 is opened afterwards. The second case may leave a different row, which is why the sum
        // is asked for and not one row.
        QCOMPARE(openReceivable(db, number), 10.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(收入) FROM 现金日记账 WHERE 凭证号 = ?"), {number}).toDouble(), 10000.0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE 凭证号 = ?"), {number}), 1);
    }

    // No order line carries this number, so the name in the summary cannot come from one and is
    // taken from the counterparty. 200 of 500 is a part, hence 订金, and 300 stays open.
    void receiptWithoutLinesNamesTheCounterParty()
    {
        TestHome home;
        const Db db = home.db();
        addPayable(db, QStringLiteral("X14000002"), QStringLiteral("客户甲"), 500, true);
        const VoucherStore::Paid paid =
            VoucherStore(db).pay(QStringLiteral("X14000002"), Money::fromTyped(QStringLiteral("200")), QStringLiteral("客户甲"));
        QCOMPARE(paid.summary, QStringLiteral("收客户甲客户订金"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 收入 FROM 现金日记账")).toDouble(), 200.0);
        QCOMPARE(payable(db, QStringLiteral("X14000002")).value(QStringLiteral("应收")).toDouble(), 300.0);
    }

    void rowSettledOnAnotherWorkstation()
    {
        TestHome home;
        const Db db = home.db();
        addPayable(db, QStringLiteral("K14000001"), QStringLiteral("张三"), 100);
        // Read before the other workstation pays, as a payment window would do when it opens; by
        // the time this side pays, the amount is out of date.
        const auto open = VoucherStore(db).openAmount(QStringLiteral("K14000001"));
        QVERIFY(open);
        VoucherStore(home.otherWorkstation()).pay(QStringLiteral("K14000001"), open->amount, {});
        try {
            VoucherStore(db).pay(QStringLiteral("K14000001"), Money::fromTyped(QStringLiteral("50")), {});
            QFAIL("paid a settled voucher");
        } catch (const Refused& r) {
            // 50 would fit the 100 seen earlier, so the refusal has to come from reading the
            // voucher again. Its text says that the voucher is settled and does not complain about
            // the amount.
            QCOMPARE(r.text, vouchers::SettledMessage);
        }
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(TestVoucherStore)
#include "tst_voucherstore.moc"
