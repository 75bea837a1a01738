// How typed numbers are read and computed ones shown.
// engine-independent
#include <QtTest>

#include "core/Numbers.h"

using namespace cc;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("leading number") << "12pcs" << 12.0;
        QTest::newRow("no number") << "pcs" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading blanks") << "  3.5kg" << 3.5;
        QTest::newRow("negative") << "-2.25" << -2.25;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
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
        QCOMPARE(num::val(text), expected);
    }

    void show_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("yuan negative") << -1234.567 << "\"￥\"#,##0.00" << "-￥1,234.57";
        QTest::newRow("yuan rounds half up") << 0.125 << "\"￥\"#,##0.00" << "￥0.13";
        QTest::newRow("three decimals") << 1234.5 << "￥#,##0.000" << "￥1,234.500";
        QTest::newRow("whole number") << 12.6 << "0" << "13";
        QTest::newRow("no grouping") << 1234.5 << "0.00" << "1234.50";
        QTest::newRow("zero") << 0.0 << "\"￥\"#,##0.00" << "￥0.00";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(num::format(value, pattern), expected);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
