// How typed numbers are read and computed ones shown.
// engine-independent
#include <QtTest>

#include <cmath>
#include <random>

#include "core/Db.h"
#include "core/Numbers.h"

using namespace cc;

// Checks how typed text becomes a number, how numbers are multiplied, divided and booked as
// num::Money, and how the results are shown as text. Most slots are driven by a table: Qt Test
// runs the function ending in _data to fill the rows, then calls the slot of the same name once
// for each row, where QFETCH takes the columns by name. Column names and types must therefore
// agree between the two functions. Slots without such a partner make their checks directly. The
// class has no members, so no slot depends on another having run.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Values are streamed in column order and must have the column's exact type. That is why
        // 12.0 is written here: a plain 12 is an int and Qt Test would refuse it for a double
        // column.
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("leading number") << "12pcs" << 12.0;
        QTest::newRow("no number") << "pcs" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading blanks") << "  3.5kg" << 3.5;
        QTest::newRow("negative") << "-2.25" << -2.25;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        // An exponent counts only when digits follow the e. Here 1.5e2 is 1.5 * 100 = 150 and the
        // x ends the number, while in the next row "2each" stays 2.
        QTest::newRow("exponent") << "1.5e2x" << 150.0;
        QTest::newRow("e without digits") << "2each" << 2.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("full-width digits are text") << "１２" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE on doubles tolerates a relative difference of about one part in 10^12, but an
        // expected 0 is matched only by 0.
        QCOMPARE(num::val(text), expected);
    }

    // A number too large to hold is refused, never read as infinity.
    void checked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<double>("value");
        QTest::newRow("ordinary") << "12.5" << true << 12.5;
        QTest::newRow("no number") << "pcs" << true << 0.0;
        QTest::newRow("largest double") << "1.7e308" << true << 1.7e308;
        // Rows that do not fit expect the value 0 as well as the cleared flag, so a caller that
        // looks only at the value sees 0 and not infinity.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("negative overflow") << "-1e999kg" << false << 0.0;
        // 400 nines make a number near 1e400, so the overflow is reached by digits alone, without
        // an exponent.
        QTest::newRow("many digits") << QString(400, QLatin1Char('9')) << false << 0.0;
        // Only overflow is refused here. 1e-400 lies below the smallest positive double and
        // becomes 0, which still counts as fitting; typedNumber() below refuses the same text.
        QTest::newRow("tiny rounds to zero") << "1e-400" << true << 0.0;
        // Words for special values are refused, whatever their case, sign or leading blanks, while
        // an ordinary word such as "pcs" reads as a fitting 0. After a leading number, as in
        // "12nan", the word is just trailing text.
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("infinity") << " -Infinity" << false << 0.0;
        QTest::newRow("inf") << "+INF" << false << 0.0;
        QTest::newRow("word after a number") << "12nan" << true << 12.0;
    }
    void checked()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QFETCH(double, value);
        // Starts as the opposite of the expected flag, so the row fails if checked() never writes
        // it.
        bool ok = !fits;
        QCOMPARE(num::checked(text, &ok), value);
        QCOMPARE(ok, fits);
        QCOMPARE(num::fits(text), fits);
        // val() has no flag to report a refusal, but must give the same number as checked() in
        // every row, 0 for the refused ones included.
        QCOMPARE(num::val(text), value);
    }

    // What a store computes money from: the leading number within the
    // largest amount, 0 only for a zero (or an empty box).
    void typedNumbersForMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::newRow("unit after the number") << "12pcs" << true << 12.0;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("zero in blanks") << " 0 " << true << 0.0;
        QTest::newRow("zero with decimals") << "-0.00" << true << 0.0;
        QTest::newRow("zero with exponent") << "0e5" << true << 0.0;
        QTest::newRow("zero fraction") << ".0" << true << 0.0;
        QTest::newRow("largest") << "1e9" << true << 1e9;
        QTest::newRow("largest below 0") << "-1000000000" << true << -1e9;
        // A zero must be the whole text apart from blanks. "12pcs" gives 12, but "0x10" and "0abc"
        // are refused, since their leading 0 may not be what was meant.
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
        QTest::newRow("zero and a word") << "0abc" << false << 0.0;
        QTest::newRow("a word") << "abc" << false << 0.0;
        // Would round to 0 although the text is not a zero, so it is refused instead of quietly
        // costing nothing.
        QTest::newRow("too small to hold") << "1e-400" << false << 0.0;
        // The bound is 1e9 in both directions and is itself allowed, as the two rows named
        // "largest" show; one more is refused.
        QTest::newRow("beyond the largest") << "1000000001" << false << 0.0;
        QTest::newRow("too large to hold") << "1e400" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
    }
    void typedNumbersForMoney()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        // The empty optional keeps a refusal apart from a genuine 0. In refused rows the value
        // column is not used.
        QCOMPARE(num::typedNumber(text), taken ? std::optional<double>(value) : std::nullopt);
    }

    // A line's amount is booked to the fen, rounded half up when computed.
    void amountsAreBookedToTheFen_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("booked");
        QTest::newRow("half a fen") << 1.0 << 0.005 << "0.01";
        QTest::newRow("under half a fen") << 1.0 << 0.0049 << "0";
        QTest::newRow("one and a half fen") << 1.0 << 0.015 << "0.02";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. Expecting 1.01 requires rounding the decimal amount; 2.675 in the next row is
        // the same case.
        QTest::newRow("1.005") << 1.0 << 1.005 << "1.01";
        QTest::newRow("2.675") << 1.0 << 2.675 << "2.68";
        // 3 * 0.333 = 0.999, which rounds to 1.00; the text drops the zero decimals.
        QTest::newRow("three thirds") << 3.0 << 0.333 << "1";
        QTest::newRow("millionths") << 0.001 << 0.001 << "0";
        QTest::newRow("1.125") << 1.0 << 1.125 << "1.13";
        QTest::newRow("six-decimal price") << 7.0 << 0.123456 << "0.86";
        // Halves round away from zero, so -0.005 becomes -0.01 and not 0.
        QTest::newRow("negative rounds away") << -1.0 << 0.005 << "-0.01";
        // Rounds up to exactly 1e9, which is still within the largest amount.
        QTest::newRow("near the largest") << 1.0 << 999999999.995 << "1000000000";
        QTest::newRow("float noise") << 3.0 << 0.1 << "0.3";
    }
    void amountsAreBookedToTheFen()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, booked);
        const std::optional<double> a = num::amount(quantity, price);
        // A failed QVERIFY returns from the slot, so the optional is not dereferenced when empty.
        QVERIFY(a);
        QCOMPARE(num::Money::fromStored(*a).text(), booked);
        QVERIFY(num::Money::fromStored(*a).isWholeFen());
    }

    void amountsAreExactToTheFen()
    {
        // Compared with == because QCOMPARE would accept a near miss: 3 * 0.1 in doubles is
        // 0.30000000000000004, and the amount must be the very double written as 0.3.
        QVERIFY(num::amount(3, 0.1) == 0.3);
        QVERIFY(num::amount(0.1, 0.2) == 0.02);
        QVERIFY(!num::amount(1e200, 1e200));
        // Within the largest amount, and nothing beyond it.
        QCOMPARE(num::amount(1e8, 10), std::optional<double>(1e9));
        // 1e8 * 10.01 = 1,001,000,000, just past the limit of 1e9.
        QVERIFY(!num::amount(1e8, 10.01));
        QVERIFY(!num::amount(1e12, 0.001));  // an operand beyond it
        QVERIFY(!num::amount(-1e9, 2));
        QVERIFY(num::Money::fromTyped(QStringLiteral("33.33")).isWholeFen());
        QVERIFY(!num::Money::fromTyped(QStringLiteral("33.3333")).isWholeFen());
        // Conversions to Money report a number they cannot hold by throwing, where amount()
        // returns an empty optional. storable() throws the database's own error type instead.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, num::Money::fromTyped(QStringLiteral("1e400")));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, num::Money::fromTyped(QStringLiteral("nan")));
        QVERIFY_THROWS_EXCEPTION(cc::DbError, num::storable(QStringLiteral("-inf")));
        QCOMPARE(num::storable(QStringLiteral(" 12pcs")), 12.0);
        // Sums of any number of the largest amounts stay exact.
        num::Money sum;
        const num::Money largest = num::Money::fromText(QStringLiteral("999999999.99"));
        for (int i = 0; i < 100000; ++i)
            sum += largest;
        // 999,999,999.99 * 100,000 = 99,999,999,999,000 exactly. Any rounding in a single addition
        // would build up over the loop and show in this text.
        QCOMPARE(sum.text(), QStringLiteral("99999999999000"));
        QCOMPARE(num::format(sum, QStringLiteral("\"￥\"#,##0.00")), QStringLiteral("￥99,999,999,999,000.00"));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, num::Money::fromText(QStringLiteral("2e24")));
    }

    // A stored amount reads as the exact money of its 15-digit text, whether
    // it has whole millionths (read straight from the double) or not.
    void storedAmountsReadAsTheirText()
    {
        // The fixed seed repeats the same values on every run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937_64 random(20261218);
        std::uniform_int_distribution<qint64> units(-999'999'999'999, 999'999'999'999);
        std::uniform_real_distribution<double> any(-2e9, 2e9);
        std::uniform_int_distribution<int> scale(0, 12);
        // The reference result: the double is written with 15 significant digits and parsed as
        // text, whichever way fromStored() takes.
        auto asText = [](double v) { return num::Money::fromText(QString::number(v, 'g', 15)); };
        for (int i = 0; i < 200'000; ++i) {
            // Amounts of up to six decimals as the database returns them, and any double.
            const double stored = static_cast<double>(units(random)) / std::pow(10.0, scale(random));
            const double arbitrary = any(random) / std::pow(10.0, scale(random));
            // Besides the two random values, multiples of 0.1 bring in binary noise, and the last
            // series steps through seven-decimal values. Every tenth of those, such as 1.0000005
            // and 1.0000015, lies halfway between two millionths.
            for (double v : {stored, arbitrary, 0.1 * (i % 1000), 1.0000005 + i * 1e-7})
                QVERIFY2(num::Money::fromStored(v) == asText(v), qPrintable(QString::number(v, 'g', 17)));
        }
    }

    void productsThatOverflowAreRefused()
    {
        QCOMPARE(num::product(3, 2.5), std::optional<double>(7.5));
        // A huge operand is no reason to refuse; the result decides. Infinity times 0 is not a
        // number, so it is refused below.
        QCOMPARE(num::product(1e200, 0), std::optional<double>(0.0));
        QVERIFY(!num::product(1e200, 1e200));
        QVERIFY(!num::product(-1e200, 1e200));
        QVERIFY(!num::product(std::numeric_limits<double>::infinity(), 0));
        QVERIFY(!num::product(std::numeric_limits<double>::quiet_NaN(), 1));
        QCOMPARE(num::quotient(10, 4), std::optional<double>(2.5));
        QVERIFY(!num::quotient(1, 0));
        // Both operands are finite, but the quotient would be 1e600, beyond a double.
        QVERIFY(!num::quotient(1e300, 1e-300));
        QCOMPARE(num::show(std::numeric_limits<double>::infinity()), QStringLiteral("0"));
    }

    void show_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Computed numbers show at most 15 significant digits, here fourteen 3s after the 8. The
        // same limit hides the noise in 0.1 + 0.2, which is 0.30000000000000004 as a double.
        QTest::newRow("division") << 100.0 / 12 << "8.33333333333333";
        QTest::newRow("whole") << 1200.0 << "1200";
        QTest::newRow("no trailing zeros") << 2.5 << "2.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -0.125 << "-0.125";
        QTest::newRow("float noise hidden") << 0.1 + 0.2 << "0.3";
        QTest::newRow("large") << 1.5e20 << "1.5E+20";
        QTest::newRow("small") << 1e-20 << "1E-20";
    }
    void show()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(num::show(value), expected);
    }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("yuan") << 1234567.5 << "\"￥\"#,##0.00" << "￥1,234,567.50";
        QTest::newRow("yuan small") << 5.0 << "\"￥\"#,##0.00" << "￥5.00";
        // The minus sign goes before the quoted prefix, not between it and the digits.
        QTest::newRow("yuan negative") << -1234.567 << "\"￥\"#,##0.00" << "-￥1,234.57";
        // 0.125 is exact in binary, so this is a true tie: half up gives 0.13, where rounding to
        // even would give 0.12.
        QTest::newRow("yuan rounds half up") << 0.125 << "\"￥\"#,##0.00" << "￥0.13";
        // The exact amount a stored float stands for, not the float, is rounded.
        QTest::newRow("1.005 as booked") << 1.005 << "\"￥\"#,##0.00" << "￥1.01";
        QTest::newRow("2.675 as booked") << 2.675 << "\"￥\"#,##0.00" << "￥2.68";
        QTest::newRow("beyond a billion") << 5e12 + 0.5 << "\"￥\"#,##0.00" << "￥5,000,000,000,000.50";
        QTest::newRow("three decimals") << 1234.5 << "￥#,##0.000" << "￥1,234.500";
        QTest::newRow("whole number") << 12.6 << "0" << "13";
        QTest::newRow("no grouping") << 1234.5 << "0.00" << "1234.50";
        QTest::newRow("zero") << 0.0 << "\"￥\"#,##0.00" << "￥0.00";
        // "#" decimals show only when not zero: a line amount keeps its third decimal.
        QTest::newRow("optional decimal shown") << 1.125 << "\"￥\"#,##0.00####" << "￥1.125";
        QTest::newRow("optional decimals dropped") << 336.0 << "\"￥\"#,##0.00####" << "￥336.00";
        QTest::newRow("optional grouped") << 39923.84 << "\"￥\"#,##0.00####" << "￥39,923.84";
        // The two "0" decimals are always written and the four "#" ones only as far as needed, so
        // 0.30000000000000004 rounds to 0.300000 and shows as 0.30.
        QTest::newRow("optional float noise") << 0.1 * 3 << "#,##0.00####" << "0.30";
        QTest::newRow("optional beyond six rounds") << 2.2500001 << "#,##0.00####" << "2.25";
        QTest::newRow("optional only") << 1234.0 << "#,##0.##" << "1,234";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(num::format(value, pattern), expected);
    }

    // Exact amounts in a display format: no float between the amount and its text.
    void formatMoney_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString lines = QStringLiteral("\"￥\"#,##0.00####");
        QTest::newRow("whole") << "336" << lines << "￥336.00";
        QTest::newRow("grouped") << "39923.84" << lines << "￥39,923.84";
        QTest::newRow("third decimal") << "1.125" << lines << "￥1.125";
        QTest::newRow("sum of two") << "2.25" << lines << "￥2.25";
        QTest::newRow("six decimals") << "0.000001" << lines << "￥0.000001";
        QTest::newRow("negative") << "-1234.5" << lines << "-￥1,234.50";
        // Sixteen significant digits, more than the 15 a stored double is read with; it comes out
        // whole only because Money is formatted without passing through a double.
        QTest::newRow("huge") << "9000000000000.125" << lines << "￥9,000,000,000,000.125";
        QTest::newRow("two decimals round half away") << "-0.125" << "\"￥\"#,##0.00" << "-￥0.13";
        // An amount that rounds to zero loses its minus sign.
        QTest::newRow("rounds to zero") << "-0.001" << "0.00" << "0.00";
        QTest::newRow("whole number") << "12.5" << "0" << "13";
        QTest::newRow("more decimals than money") << "1.5" << "0.0000000" << "1.5000000";
    }
    void formatMoney()
    {
        QFETCH(QString, amount);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        bool ok = false;
        QCOMPARE(num::format(num::Money::fromText(amount, &ok), pattern), expected);
        QVERIFY(ok);
    }

    // Capitals by the People's Bank's rules, its own examples first, from
    // one fen up to the largest amount a voucher can carry.
    void capitalYuan_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // The rules' own examples.
        QTest::newRow("1409.50") << "1409.50" << "壹仟肆佰零玖元伍角整";
        // The two zeros inside 6007 are written as a single 零.
        QTest::newRow("6007.14") << "6007.14" << "陆仟零柒元壹角肆分";
        // The yuan figure ends in 0 and jiao follow, so 零 stands after 元. Compare 6007.14 above,
        // where the yuan figure ends in 7 and no 零 is written there.
        QTest::newRow("1680.32") << "1680.32" << "壹仟陆佰捌拾元零叁角贰分";
        QTest::newRow("107000.53") << "107000.53" << "壹拾万柒仟元零伍角叁分";
        QTest::newRow("16409.02") << "16409.02" << "壹万陆仟肆佰零玖元零贰分";
        QTest::newRow("325.04") << "325.04" << "叁佰贰拾伍元零肆分";
        // Below one yuan, and zero.
        QTest::newRow("one fen") << "0.01" << "壹分";
        QTest::newRow("jiao") << "0.5" << "伍角整";
        QTest::newRow("jiao and fen") << "0.37" << "叁角柒分";
        // Without yuan, neither 元 nor a 零 for the missing jiao is written.
        QTest::newRow("fen only") << "0.05" << "伍分";
        QTest::newRow("zero") << "0" << "零元整";
        // Whole yuan, zeros inside and at the end of groups.
        QTest::newRow("one yuan") << "1" << "壹元整";
        QTest::newRow("ten") << "10" << "壹拾元整";
        QTest::newRow("zeros inside") << "1005" << "壹仟零伍元整";
        QTest::newRow("yuan, jiao, fen") << "12345.67" << "壹万贰仟叁佰肆拾伍元陆角柒分";
        QTest::newRow("zero yuan digit, jiao") << "100000.5" << "壹拾万元零伍角整";
        QTest::newRow("no jiao") << "1005.05" << "壹仟零伍元零伍分";
        QTest::newRow("zero thousands after wan") << "10005" << "壹万零伍元整";
        // The group of 万 is empty here: its unit is left out and one 零 bridges the gap between 亿
        // and 柒仟.
        QTest::newRow("hundred million and thousands") << "100007000" << "壹亿零柒仟元整";
        QTest::newRow("wan and yi") << "120000000.1" << "壹亿贰仟万元零壹角整";
        // This is 12345 times 亿, and the count before 亿 is itself written with 万.
        QTest::newRow("one trillion two...") << "1234500000000" << "壹万贰仟叁佰肆拾伍亿元整";
        QTest::newRow("wan yi") << "1000000000000" << "壹万亿元整";
        QTest::newRow("wan yi and fen") << "1000000000000.01" << "壹万亿元零壹分";
        QTest::newRow("largest line") << "1000000000" << "壹拾亿元整";
        // 9,999 * 1e9 = 9,999,000,000,000, which is 99990 times 亿; the 0.99 adds jiao and fen
        // after a 零.
        QTest::newRow("a voucher of 9,999 largest lines")
            << "9999000000000.99" << "玖万玖仟玖佰玖拾亿元零玖角玖分";
        QTest::newRow("yi yi") << "10000000000000000" << "壹亿亿元整";
        // Below the fen: rounded half up to the fen first.
        QTest::newRow("li rounds down") << "7.124" << "柒元壹角贰分";
        QTest::newRow("half a fen rounds up") << "0.005" << "壹分";
        // Rounding comes before the choice of words, so this amount reads as a plain zero.
        QTest::newRow("under half a fen") << "0.0049" << "零元整";
        QTest::newRow("negative") << "-2.25" << "负贰元贰角伍分";
        QTest::newRow("negative rounds away") << "-0.005" << "负壹分";
    }
    void capitalYuan()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        bool ok = false;
        QCOMPARE(num::capitalYuan(num::Money::fromText(amount, &ok)), expected);
        QVERIFY(ok);
    }
};

// Makes this test a program of its own. The moc output is included after it because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
