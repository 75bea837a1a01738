// The record source on the engine under test: navigation, bound boxes,
// store / cancel / delete by row identity (also where keys repeat), the leave
// rule, the write condition, and reading a large list a page at a time.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>

#include <numeric>

#include "core/BackgroundRead.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "support/LineTable.h"
#include "support/TestWindows.h"

using namespace cc;
Q_DECLARE_METATYPE(cc::ListQuery)
using testing::TestHome;

namespace {
const ListQuery Lines = ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("货号")});
double qtyOf(const Db& db, const QVariant& id)
{
    return db.scalar(QStringLiteral("SELECT 数量 FROM 测试明细 WHERE id = ?"), {id}).toDouble();
}

// The order table the lines are joined to in the list-query tests: its ids
// differ from the lines' ids, so a write by the wrong id shows.
schema::Table orderTable()
{
    using namespace schema;
    Table t{QStringLiteral("测试单"), QStringLiteral("tests"), {}, {}, {}};
    t.columns = {text(QStringLiteral("单号")), text(QStringLiteral("名称")), identity()};
    return t;
}

// 250 lines over three orders; returns the line ids in insertion order.
QVariantList joinedLines(const Db& db)
{
    for (const QString& s : schema::createStatements(orderTable(), db.engine()))
        db.query(s);
    QVariantList ids;
    db.transaction([&] {
        for (int i = 0; i < 5; ++i)  // order ids start past the first line ids
            db.insert(orderTable(), {{QStringLiteral("单号"), QStringLiteral("X%1").arg(i)}});
        for (const auto& [dh, name] : {std::pair{"D0", "c"}, std::pair{"D1", "b"}, std::pair{"D2", "a"}})
            db.insert(orderTable(), {{QStringLiteral("单号"), QString::fromLatin1(dh)},
                                     {QStringLiteral("名称"), QString::fromLatin1(name)}});
        for (int i = 0; i < 250; ++i)
            ids << testing::addLine(db, QStringLiteral("D%1").arg(i % 3), QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0')),
                                    i, (i * 7) % 250);
    });
    return ids;
}

ListQuery linesWithOrders()
{
    return ListQuery::from(QStringLiteral("测试明细"), QStringLiteral("l"))
        .join(QStringLiteral("测试单"), QStringLiteral("d"), QStringLiteral("d.单号 = l.单号"));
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
        rs.setDb(home.db());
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
        rs.setDb(home.db());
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
        rs.setDb(home.db());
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
        rs.setDb(home.db());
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
        rs.setDb(home.db());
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

    // A new row stored into a long list not yet counted is placed without a
    // count: it stays after every row of the list as pages come in, walking
    // forward reaches it last, and the count, when asked, includes it.
    void newRowStoredUncountedStaysLast()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const int total = 2 * RecordSource::PageSize + 30;
        db.transaction([&] {
            for (int i = 0; i < total; ++i)
                testing::addLine(db, QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("H"), i);
        });
        RecordSource rs;
        rs.setDb(home.db());
        rs.setTable(t);
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("单号")})));
        rs.addNew();
        rs.setValue(QStringLiteral("单号"), QStringLiteral("A-NEW"));  // sorts first, shown last
        QVERIFY(rs.store());
        QVERIFY(!rs.countKnown());
        QCOMPARE(rs.currentRow(), RecordSource::PageSize);
        QCOMPARE(rs.value(QStringLiteral("单号")).toString(), QStringLiteral("A-NEW"));
        // The pages read afterwards come in before it; it stays current.
        rs.fetchMore();
        QCOMPARE(rs.currentRow(), 2 * RecordSource::PageSize);
        QCOMPARE(rs.value(QStringLiteral("单号")).toString(), QStringLiteral("A-NEW"));
        QCOMPARE(rs.count(), total + 1);
        QCOMPARE(rs.currentRow(), total);
        QCOMPARE(rs.value(QStringLiteral("单号")).toString(), QStringLiteral("A-NEW"));
        // Walked from the start, every stored row comes once, the new one last.
        RecordSource walk;
        walk.setDb(home.db());
        walk.setTable(t);
        QVERIFY(walk.open(ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("单号 DESC")})));
        walk.addNew();
        walk.setValue(QStringLiteral("单号"), QStringLiteral("Z-NEW"));  // sorts first, shown last
        QVERIFY(walk.store());
        QVERIFY(walk.moveFirst());
        QStringList seen{walk.value(QStringLiteral("单号")).toString()};
        while (walk.moveNext())
            seen << walk.value(QStringLiteral("单号")).toString();
        QCOMPARE(seen.size(), total + 2);
        QCOMPARE(seen.last(), QStringLiteral("Z-NEW"));
        QCOMPARE(seen.at(total), QStringLiteral("A-NEW"));  // stored by the first source, read from the table
        QCOMPARE(int(QSet<QString>(seen.begin(), seen.end()).size()), total + 2);
        QVERIFY(!walk.moveNext());
        QCOMPARE(walk.count(), total + 2);
        QVERIFY(walk.moveLast());
        QCOMPARE(walk.value(QStringLiteral("单号")).toString(), QStringLiteral("Z-NEW"));
    }

    // "▶|" in a long list not yet counted reads the last page from the end:
    // the last rows show at once after the rows read so far (their numbers
    // not yet known), the count read off the window's thread then places
    // them, the current row stays on the last line, and walking the list
    // either way shows every line once, in order.
    void lastRowsOfAnUncountedListComeFromItsEnd()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const int total = 5 * RecordSource::PageSize + 37;
        const auto no = [](int i) { return QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')); };
        db.transaction([&] {
            for (int i = 0; i < total; ++i)  // two lines per 单号: the identity decides between them
                testing::addLine(db, no(i / 2), QStringLiteral("H"), i);
        });
        const ListQuery byNo = ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("单号 DESC")});
        // Quantities in the list's order: 单号 descending, then by identity.
        QList<double> expected;
        for (int pair = (total - 1) / 2; pair >= 0; --pair)
            for (int i = 2 * pair; i < qMin(2 * pair + 2, total); ++i)
                expected << i;
        const auto qtyAt = [&](int row) { return expected.at(row); };
        RecordSource rs;
        rs.setDb(home.db());
        rs.setTable(t);
        QVERIFY(rs.open(byNo));
        QVERIFY(rs.moveLast());
        QVERIFY(!rs.countKnown());
        QCOMPARE(rs.rowCount(), 2 * RecordSource::PageSize);
        QVERIFY(!rs.rowNumberKnown(rs.currentRow()));
        QVERIFY(rs.rowNumberKnown(0));
        QCOMPARE(rs.value(QStringLiteral("数量")).toDouble(), qtyAt(total - 1));
        QVERIFY(rs.movePrevious());
        QCOMPARE(rs.value(QStringLiteral("数量")).toDouble(), qtyAt(total - 2));
        BackgroundRead::settle();
        QVERIFY(rs.countKnown());
        QCOMPARE(rs.rowCount(), total);
        QCOMPARE(rs.currentRow(), total - 2);
        QVERIFY(rs.rowNumberKnown(total - 1));
        QCOMPARE(rs.value(QStringLiteral("数量")).toDouble(), qtyAt(total - 2));
        QList<double> walked;
        QVERIFY(rs.moveLast());
        walked << rs.value(QStringLiteral("数量")).toDouble();
        while (rs.movePrevious())
            walked.prepend(rs.value(QStringLiteral("数量")).toDouble());
        QCOMPARE(walked, expected);

        // Asked before it has arrived, the count is read at once and exact;
        // walking on from the rows read from the start reads the rows between.
        QVERIFY(rs.open(byNo));
        QVERIFY(rs.moveLast());
        QCOMPARE(rs.count(), total);
        QCOMPARE(rs.currentRow(), total - 1);
        QVERIFY(rs.open(byNo));
        QVERIFY(rs.moveLast());
        QVERIFY(rs.setCurrentRow(RecordSource::PageSize - 1));
        QVERIFY(rs.moveNext());
        QVERIFY(rs.countKnown());
        QCOMPARE(rs.currentRow(), RecordSource::PageSize);
        QCOMPARE(rs.value(QStringLiteral("数量")).toDouble(), qtyAt(RecordSource::PageSize));

        // A line stored before the count arrives stays last and is counted once.
        QVERIFY(rs.open(byNo));
        QVERIFY(rs.moveLast());
        rs.addNew();
        rs.setValue(QStringLiteral("单号"), QStringLiteral("A-NEW"));
        QVERIFY(rs.store());
        BackgroundRead::settle();
        QCOMPARE(rs.count(), total + 1);
        QCOMPARE(rs.currentRow(), total);
        QCOMPARE(rs.value(QStringLiteral("单号")).toString(), QStringLiteral("A-NEW"));
        QCOMPARE(rs.value(total - 1, QStringLiteral("数量")).toDouble(), qtyAt(total - 1));

        // A list just over one page: its last page meets the first, the
        // count is known without asking.
        RecordSource shortList;
        shortList.setDb(home.db());
        shortList.setTable(t);
        QVERIFY(shortList.open(ListQuery::from(QStringLiteral("测试明细")).where(QStringLiteral("数量 < ?"), {RecordSource::PageSize + 5})));
        QVERIFY(shortList.moveLast());
        QVERIFY(shortList.countKnown());
        QCOMPARE(shortList.rowCount(), RecordSource::PageSize + 5);
        QCOMPARE(shortList.value(QStringLiteral("数量")).toDouble(), double(RecordSource::PageSize + 4));
    }

    // A list read off the window's thread (a filter typed): only the newest
    // reading is shown; one overtaken by a newer openLater or open never is,
    // and its follow-up never runs.
    void listReadLaterShowsTheNewestReadingOnly()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        for (const QString& no : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C")})
            testing::addLine(db, no, QStringLiteral("H"), 1);
        const auto only = [](const QString& no) {
            return ListQuery::from(QStringLiteral("测试明细")).where(QStringLiteral("单号 = ?"), {no});
        };
        RecordSource rs;
        rs.setDb(home.db());
        rs.setTable(t);
        QLineEdit box;
        rs.bind(&box, QStringLiteral("单号"));
        QVERIFY(rs.open(only(QStringLiteral("A"))));
        QSignalSpy resets(&rs, &RecordSource::wasReset);
        QStringList opened;
        rs.openLater(only(QStringLiteral("B")), [&] { opened << QStringLiteral("B"); });
        rs.openLater(only(QStringLiteral("C")), [&] { opened << QStringLiteral("C"); });
        QCOMPARE(box.text(), QStringLiteral("A"));  // shown until the newest page arrives
        BackgroundRead::settle();
        QCOMPARE(opened, QStringList{QStringLiteral("C")});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(box.text(), QStringLiteral("C"));
        rs.openLater(only(QStringLiteral("B")), [&] { opened << QStringLiteral("B"); });
        QVERIFY(rs.open(only(QStringLiteral("A"))));
        BackgroundRead::settle();
        QCOMPARE(opened, QStringList{QStringLiteral("C")});
        QCOMPARE(box.text(), QStringLiteral("A"));
        rs.openLater(only(QStringLiteral("B")), [&] { opened << QStringLiteral("B"); });
        BackgroundRead::settle();
        QCOMPARE(rs.count(), 2);
        QCOMPARE(box.text(), QStringLiteral("B"));
        QCOMPARE(opened.last(), QStringLiteral("B"));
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
        rs.setDb(home.db());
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


    // Lists over joins, aliases and orders the page statements must keep:
    // scrolled to the end every line shows once, in the list's order, and
    // writes through the list reach the line shown.
    void listQueries_data()
    {
        QTest::addColumn<ListQuery>("query");
        QTest::addColumn<int>("order");  // 0: by order name, then line; 1: by price descending; 2: by order name descending
        QTest::newRow("join, two id columns, order on an alias's column")
            << linesWithOrders()
                   .select({QStringLiteral("l.*"), QStringLiteral("d.id"), QStringLiteral("d.名称")})
                   .orderBy({QStringLiteral("d.名称")})
            << 0;
        QTest::newRow("order on a column not selected")
            << ListQuery::from(QStringLiteral("测试明细"), QStringLiteral("l"))
                   .select({QStringLiteral("l.货号"), QStringLiteral("l.数量")})
                   .orderBy({QStringLiteral("l.单价 DESC")})
            << 1;
        QTest::newRow("order on a select alias")
            << linesWithOrders()
                   .select({QStringLiteral("d.id"), QStringLiteral("l.货号"), QStringLiteral("l.数量"),
                            QStringLiteral("d.名称 AS dname")})
                   .orderBy({QStringLiteral("dname DESC")})
            << 2;
        QTest::newRow("everything of both tables, order shared by 83 lines")
            << linesWithOrders().orderBy({QStringLiteral("l.单号")}) << 3;
    }
    void listQueries()
    {
        QFETCH(ListQuery, query);
        QFETCH(int, order);
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        const QVariantList ids = joinedLines(db);
        QList<int> expected(250);
        std::iota(expected.begin(), expected.end(), 0);
        const auto name = [](int i) { return QString(QChar(u"cba"[i % 3])); };
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            switch (order) {
            case 0: return name(a) < name(b);
            case 1: return (a * 7) % 250 > (b * 7) % 250;
            case 2: return name(a) > name(b);
            default: return a % 3 < b % 3;
            }
        });

        RecordSource rs;

        rs.setDb(home.db());
        rs.setTable(t);
        QVERIFY(rs.open(query));
        QCOMPARE(msg::script::texts(), QStringList{});
        QStringList seen{rs.value(QStringLiteral("货号")).toString()};
        while (rs.moveNext())
            seen << rs.value(QStringLiteral("货号")).toString();
        QStringList want;
        for (int i : expected)
            want << QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(seen, want);
        QCOMPARE(rs.count(), 250);
        for (int r = 0; r < 250; r += 61)
            QCOMPARE(rs.rowId(r), ids.at(expected.at(r)));
        // Opened again and counted, the end is read from the end (the order
        // turned round): walked back from the last line, every line shows
        // once, in the same order as scrolled to.
        RecordSource back;
        back.setDb(home.db());
        back.setTable(t);
        QVERIFY(back.open(query));
        QCOMPARE(back.count(), 250);
        QVERIFY(back.moveLast());
        QStringList fromEnd{back.value(QStringLiteral("货号")).toString()};
        while (back.movePrevious())
            fromEnd.prepend(back.value(QStringLiteral("货号")).toString());
        QCOMPARE(fromEnd, want);

        // A store of the current row and a cell written from the grid.
        QVERIFY(rs.setCurrentRow(137));
        rs.setValue(QStringLiteral("数量"), 1000.0);
        QVERIFY(rs.store());
        QCOMPARE(qtyOf(db, ids.at(expected.at(137))), 1000.0);
        QCOMPARE(rs.value(137, QStringLiteral("货号")).toString(), want.at(137));
        QCOMPARE(rs.writeCell(200, QStringLiteral("货号"), QStringLiteral("NEW")), RecordSource::WriteResult::Written);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 货号 FROM 测试明细 WHERE id = ?"), {ids.at(expected.at(200))}).toString(),
                 QStringLiteral("NEW"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细 WHERE 货号 = ?"), {QStringLiteral("NEW")}).toInt(), 1);
        QCOMPARE(rs.value(200, QStringLiteral("货号")).toString(), QStringLiteral("NEW"));
        // A new row goes in, shows at the end and is deleted by its own id.
        rs.addNew();
        rs.setValue(QStringLiteral("单号"), QStringLiteral("D1"));
        rs.setValue(QStringLiteral("货号"), QStringLiteral("ADDED"));
        QVERIFY(rs.store());
        QCOMPARE(rs.currentRow(), 250);
        QCOMPARE(rs.value(QStringLiteral("货号")).toString(), QStringLiteral("ADDED"));
        QVERIFY(rs.remove());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 测试明细")).toInt(), 250);
    }

    // A page that cannot be read is told once, not left empty unseen.
    void failedPageReadIsToldOnce()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        db.transaction([&] {
            for (int i = 0; i < 3 * RecordSource::PageSize; ++i)
                testing::addLine(db, QStringLiteral("D"), QStringLiteral("H"), i);
        });
        RecordSource rs;
        rs.setDb(home.db());
        rs.setTable(t);
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QList<DbError> told;
        auto c = connect(&rs, &RecordSource::loadFailed, this, [&](const DbError& e) { told << e; });
        db.query(QStringLiteral("DROP TABLE 测试明细"));
        rs.fetchMore();
        rs.fetchMore();
        QVERIFY(!rs.value(2 * RecordSource::PageSize + 5, 0).isValid());
        rs.count();
        QCOMPARE(told.size(), 1);
        QVERIFY(!told.first().description().isEmpty());

        // Without a grid to show it, the window is told by one box, after the event at hand.
        disconnect(c);
        for (const QString& s : schema::createStatements(t, db.engine()))
            db.query(s);
        for (int i = 0; i < 2 * RecordSource::PageSize; ++i)
            testing::addLine(db, QStringLiteral("D"), QStringLiteral("H"), i);
        QVERIFY(rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        db.query(QStringLiteral("DROP TABLE 测试明细"));
        msg::script::clear();
        rs.fetchMore();
        rs.count();
        QCOMPARE(msg::script::texts(), QStringList{});
        QCoreApplication::processEvents();
        QCOMPARE(msg::script::shown().size(), 1);
        QCOMPARE(msg::script::shown().first().caption, QStringLiteral("打开记录集错误"));
    }

    // A write the database refuses inside a window's transaction goes back to
    // the window (no box while the transaction runs).
    void failedStoreInsideATransactionIsThrown()
    {
        TestHome home;
        const Db db = home.db();
        const schema::Table t = testing::createLineTable(db);
        testing::addLine(db, QStringLiteral("D"), QStringLiteral("A"), 1);
        db.query(QStringLiteral("CREATE UNIQUE INDEX ux_test_hh ON 测试明细 (货号)"));
        RecordSource rs;
        rs.setDb(home.db());
        rs.setTable(t);
        QVERIFY(rs.open(Lines));
        msg::script::clear();
        rs.addNew();
        rs.setValue(QStringLiteral("货号"), QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.transaction([&] { rs.store(); }));
        QCOMPARE(msg::script::texts(), QStringList{});
        // Outside a transaction the same failure is shown at once.
        QVERIFY(!rs.store());
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().startsWith(QStringLiteral("错误描述:")));
    }

    void textOfBoxesAsColumnsStoreIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("number lead") << "12pcs" << int(schema::ColType::Float) << QVariant(12.0);
        // Text that is no number stays the text: the column's rule takes or refuses it.
        QTest::newRow("not a number") << "pcs" << int(schema::ColType::Float) << QVariant(QStringLiteral("pcs"));
        QTest::newRow("beyond the largest amount") << "1e12" << int(schema::ColType::Float) << QVariant(QStringLiteral("1e12"));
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
