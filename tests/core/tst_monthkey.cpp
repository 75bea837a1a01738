// The month key and the length of a month (engine-independent).
#include <QtTest>

#include "core/MonthKey.h"

// Checks that MonthKey writes year and month without a leading zero, the same from two numbers as
// from a date, and that daysInMonth knows leap years.
class TestMonthKey : public QObject {
    Q_OBJECT
private slots:
    void keyAndLength_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("days");
        QTest::newRow("March") << 2013 << 3 << "2013年3月" << 31;
        QTest::newRow("October, two digits") << 2013 << 10 << "2013年10月" << 31;
        QTest::newRow("January, no leading zero") << 2014 << 1 << "2014年1月" << 31;
        QTest::newRow("February") << 2013 << 2 << "2013年2月" << 28;
        QTest::newRow("February of a leap year") << 2012 << 2 << "2012年2月" << 29;
        QTest::newRow("April") << 2013 << 4 << "2013年4月" << 30;
    }
    void keyAndLength()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, key);
        QFETCH(int, days);
        QCOMPARE(cc::MonthKey(year, month), key);
        // The day plays no part in the key, so any day of the month would do.
        QCOMPARE(cc::MonthKey(QDate(year, month, 15)), key);
        QCOMPARE(cc::daysInMonth(year, month), days);
    }
    // Month 13 gives 0 instead of running on into January of the next year, so a caller can use 0
    // to detect a bad month.
    void monthOutsideTheYearHasNoDays() { QCOMPARE(cc::daysInMonth(2013, 13), 0); }
};

QTEST_MAIN(TestMonthKey)
#include "tst_monthkey.moc"
