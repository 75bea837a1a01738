// The record source on the engine under test: navigation, bound boxes,
// store / cancel / delete by row identity (also where keys repeat), the leave
// rule, the write condition, and reading a large list a page at a time.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>

#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "support/LineTable.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
const ListQuery Lines = ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("货号")});
double qtyOf(const Db& db, const QVariant& id)
{
    return db.scalar(QStringLiteral("SELECT 数量 FROM 测试明细 WHERE id = ?"), {id}).toDouble();
}
}  // namespace

class TestRecordSource : public QObject {
    Q_OBJECT
private slots:
    void navigatesAndBoxesFollow()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        for (const QString& hh : {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")})
            testing::addLine(db, QStringLiteral("CG1"), hh, 1);
        RecordSource rs;
        rs.setTable(t);
        QLineEdit box;
        rs.bind(&box, QStringLiteral("货号"));
        QVERIFY(rs.open(Lines));
        QCOMPARE(rs.count(), 3);
        QCOMPARE(box.text(), QStringLiteral("A"));
        QVERIFY(rs.moveNext());
        QCOMPARE(box.text(), QStringLiteral("B"));
        QVERIFY(rs.moveLast());
        QCOMPARE(box.text(), QStringLiteral("C"));
        QVERIFY(!rs.moveNext());
        QCOMPARE(rs.currentRow(), 2);
        QVERIFY(rs.movePrevious());
        QVERIFY(rs.moveFirst());
        QVERIFY(!rs.movePrevious());
        QCOMPARE(rs.value(QStringLiteral("货号")).toString(), QStringLiteral("A"));
        // Column names come back as the table record spells them on every engine.
        QCOMPARE(rs.columnName(rs.columnIndex(QStringLiteral("ck"))), QStringLiteral("CK"));

        // Bound values and an empty result.
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细")).where(QStringLiteral("货号 = ?"), {QStringLiteral("ZZ")})));
        QVERIFY(rs.isEmpty());
        QVERIFY(rs.atEnd());
        QCOMPARE(box.text(), QString());
        QVERIFY(!rs.remove());
    }

    void storeCancelAndDeleteGoByIdentityWhereKeysRepeat()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const QVariant first = testing::addLine(db, QStringLiteral("CG1"), QStringLiteral("A1"), 5);
        const QVariant second = testing::addLine(db, QStringLiteral("CG1"), QStringLiteral("A1"), 5);
        RecordSource rs;
        rs.setTable(t);
        QLineEdit qty;
        rs.bind(&qty, QStringLiteral("数量"));
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QVERIFY(rs.moveLast());
        QCOMPARE(rs.currentId(), second);

        // Typed into the bound box, stored by moving away (the default leave rule).
        qty.setText(QStringLiteral("12pcs"));
        QVERIFY(rs.isDirty());
        QVERIFY(rs.moveFirst());
        QCOMPARE(qtyOf(db, second), 12.0);
        QCOMPARE(qtyOf(db, first), 5.0);

        // Cancel drops what was typed and shows the stored value again.
        qty.setText(QStringLiteral("99"));
        rs.cancel();
        QCOMPARE(qty.text(), QStringLiteral("5"));
        QCOMPARE(qtyOf(db, first), 5.0);

        // A begun row that is cancelled leaves nothing behind.
        rs.addNew();
        QCOMPARE(qty.text(), QString());
        qty.setText(QStringLiteral("7"));
        rs.cancel();
        QCOMPARE(rs.currentRow(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细")).toInt(), 2);

        // A stored new row is appended as the current row, with the defaults.
        rs.addNew();
        rs.setValue(QStringLiteral("货号"), QStringLiteral("B2"));
        qty.setText(QStringLiteral("3"));
        QVERIFY(rs.store());
        QCOMPARE(rs.currentRow(), 2);
        QCOMPARE(rs.count(), 3);
        const QVariant added = rs.currentId();
        QCOMPARE(qtyOf(db, added), 3.0);
        QCOMPARE(rs.value(QStringLiteral("CK")).toInt(), 0);
        QVERIFY(rs.value(QStringLiteral("单号")).isNull());

        // Delete takes exactly the current row, not its twin.
        QVERIFY(rs.moveFirst());
        QVERIFY(rs.remove());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细 WHERE id = ?"), {first}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细")).toInt(), 2);
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.currentId(), second);
    }

    void leaveRuleCanDropOrKeepTheEdit()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const QVariant a = testing::addLine(db, QStringLiteral("1"), QStringLiteral("A"), 1);
        testing::addLine(db, QStringLiteral("2"), QStringLiteral("B"), 2);
        RecordSource rs;
        rs.setTable(t);
        QLineEdit qty;
        rs.bind(&qty, QStringLiteral("数量"));
        QVERIFY(rs.open(Lines));

        rs.setLeaveRule([](RecordSource&) { return RecordSource::LeaveAction::Stay; });
        qty.setText(QStringLiteral("8"));
        QVERIFY(!rs.moveNext());
        QCOMPARE(rs.currentRow(), 0);
        QCOMPARE(qty.text(), QStringLiteral("8"));

        rs.setLeaveRule([](RecordSource&) { return RecordSource::LeaveAction::Discard; });
        QVERIFY(rs.moveNext());
        QVERIFY(rs.movePrevious());
        QCOMPARE(qty.text(), QStringLiteral("1"));
        QCOMPARE(qtyOf(db, a), 1.0);
    }

    void storeRefusedWhenAnotherWorkstationReviewedTheLine()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const QVariant id = testing::addLine(db, QStringLiteral("CG1"), QStringLiteral("A1"), 5);
        RecordSource rs;
        rs.setTable(t);
        rs.setWriteCondition(QStringLiteral("CK = ?"), {0});
        QVERIFY(rs.open(Lines));
        rs.setValue(QStringLiteral("数量"), 6.0);

        home.otherWorkstation().exec(QStringLiteral("UPDATE 测试明细 SET CK = 1, 审核人 = ? WHERE id = ?"),
                                     {QStringLiteral("张三"), id});
        msg::script::clear();
        QVERIFY(!rs.store());
        QCOMPARE(msg::script::texts(), QStringList{RecordSource::StaleRowMessage});
        QCOMPARE(qtyOf(db, id), 5.0);
        // The list was read again: it shows the review.
        QVERIFY(!rs.isDirty());
        QCOMPARE(rs.value(QStringLiteral("CK")).toInt(), 1);
        QCOMPARE(rs.value(QStringLiteral("审核人")).toString(), QStringLiteral("张三"));
        // The delete is held to the same condition.
        QVERIFY(!rs.remove());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细")).toInt(), 1);
    }

    void largeListIsReadPageByPage()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const int total = 3 * RecordSource::PageSize + 17;
        db.transaction([&] {
            for (int i = 0; i < total; ++i)
                testing::addLine(db, QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("H"), i);
        });
        RecordSource rs;
        rs.setTable(t);
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QCOMPARE(rs.rowCount(), RecordSource::PageSize);
        QVERIFY(!rs.countKnown());
        QVERIFY(rs.canFetchMore());
        rs.fetchMore();
        QCOMPARE(rs.rowCount(), 2 * RecordSource::PageSize);
        QCOMPARE(rs.count(), total);
        QCOMPARE(rs.value(total - 1, QStringLiteral("数量")).toDouble(), double(total - 1));
        QVERIFY(rs.moveLast());
        QCOMPARE(rs.value(QStringLiteral("单号")).toString(), QStringLiteral("D%1").arg(total - 1, 4, 10, QLatin1Char('0')));
        // Walking forward over a page border reads every row once, in order.
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        int seen = 1;
        double last = rs.value(QStringLiteral("数量")).toDouble();
        while (rs.moveNext()) {
            const double now = rs.value(QStringLiteral("数量")).toDouble();
            QCOMPARE(now, last + 1);
            last = now;
            ++seen;
        }
        QCOMPARE(seen, total);
        // A requery keeps the position.
        QVERIFY(rs.setCurrentRow(250));
        QVERIFY(rs.requery());
        QCOMPARE(rs.currentRow(), 250);
        // Deleting the last line read so far makes the next line current.
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QVERIFY(rs.setCurrentRow(RecordSource::PageSize - 1));
        QVERIFY(rs.remove());
        QCOMPARE(rs.currentRow(), RecordSource::PageSize - 1);
        QCOMPARE(rs.value(QStringLiteral("数量")).toDouble(), double(RecordSource::PageSize));
    }

    // A long list ordered by a column many lines share (one item number)
    // shows every line exactly once however far it is scrolled.
    void linesSharingTheirSortKeyAreListedOnceEach()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const int total = 12 * RecordSource::PageSize;
        db.transaction([&] {
            for (int i = 0; i < total; ++i)
                testing::addLine(db, QStringLiteral("D%1").arg(i), QStringLiteral("H%1").arg(i % 3), i);
        });
        RecordSource rs;
        rs.setTable(t);
        QVERIFY(rs.open(Lines));
        while (rs.canFetchMore())
            rs.fetchMore();
        QSet<qlonglong> ids;
        for (int r = 0; r < rs.rowCount(); ++r)
            ids.insert(rs.rowId(r).toLongLong());
        QCOMPARE(rs.rowCount(), total);
        QCOMPARE(int(ids.size()), total);
    }

    void textOfBoxesAsColumnsStoreIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("number lead") << "12pcs" << int(schema::ColType::Float) << QVariant(12.0);
        QTest::newRow("not a number") << "pcs" << int(schema::ColType::Float) << QVariant(0.0);
        QTest::newRow("empty number") << " " << int(schema::ColType::Float) << QVariant();
        QTest::newRow("whole") << "3.6" << int(schema::ColType::Integer) << QVariant(qlonglong(4));
        QTest::newRow("yes") << "是" << int(schema::ColType::YesNo) << QVariant(1);
        QTest::newRow("text kept") << " a b " << int(schema::ColType::Text) << QVariant(QStringLiteral(" a b "));
        QTest::newRow("date typed with slashes") << "2013/4/5" << int(schema::ColType::Date) << QVariant(QDate(2013, 4, 5));
        QTest::newRow("date of a date and time") << "2013-4-5 10:30:00" << int(schema::ColType::Date)
                                                 << QVariant(QDate(2013, 4, 5));
    }
    void textOfBoxesAsColumnsStoreIt()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        const QVariant v = RecordSource::fromText(typed, schema::ColType(type));
        QCOMPARE(v.isValid(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(v.toString(), stored.toString());
    }

    // Dates kept as text by the database show as dates read as such do.
    void storedDatesShowAsDates_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date text") << QVariant(QStringLiteral("2013-04-05")) << int(schema::ColType::Date) << "2013-04-05";
        QTest::newRow("date and time text") << QVariant(QStringLiteral("2013-04-05T10:30:00.000"))
                                            << int(schema::ColType::DateTime) << "2013-04-05 10:30:00";
        QTest::newRow("midnight text") << QVariant(QStringLiteral("2013-04-05T00:00:00.000"))
                                       << int(schema::ColType::Date) << "2013-04-05";
        QTest::newRow("date value") << QVariant(QDateTime(QDate(2013, 4, 5), QTime(10, 30)))
                                    << int(schema::ColType::DateTime) << "2013-04-05 10:30:00";
        QTest::newRow("text column untouched") << QVariant(QStringLiteral("2013-04-05T10:30:00"))
                                               << int(schema::ColType::Text) << "2013-04-05T10:30:00";
    }
    void storedDatesShowAsDates()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, type);
        QFETCH(QString, shown);
        QCOMPARE(RecordSource::toText(stored, schema::ColType(type)), shown);
    }
};

QTEST_MAIN(TestRecordSource)
#include "tst_recordsource.moc"
