/*
 * Fills a whole database with fixed, repeatable data and condenses it into counts and sums.
 * buildEarlierDatabase() works in one transaction: it goes table by table through creation,
 * starter rows and ordinary rows 1 to 4, then adds the awkward rows as number 5, and the users
 * last. ordinary() derives a value from the column's type and the row number, awkwardRows() names
 * the columns that differ from it, and insert() writes the finished row. countsAndSums() reads any
 * database with the same tables, whoever filled it.
 */
#include "support/EarlierDatabase.h"

#include <QSqlQuery>

#include "core/Secrets.h"
#include "schema/EarlierLayout.h"

namespace testing {

namespace {

using schema::ColType;

// A one-pixel picture of the row's own colour: photos come as they were stored.
QByteArray photo(int i)
{
    QByteArray b = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944"
                                       "4154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082");
    // The rows' pictures differ in this tail alone: row 3 gets three zero bytes, row 4 four, so a
    // photo cut short or given to the wrong row shows in its length.
    b.append(QByteArray(i, char(0)));  // bytes after the end, as some scanners wrote them
    return b;
}

// Row 3 gives a text column its name followed by 3, a float 13.75, a yes/no 1 and a date 13 March
// 2019. i has to stay within 1 to 9: the date text puts it into "2019-0%1-1%1" as a single digit,
// and 10 would give "2019-010-110".
QVariant ordinary(const schema::Column& c, int i, bool sqlite)
{
    switch (c.type) {
    case ColType::Text: case ColType::LongText: return QStringLiteral("%1%2").arg(c.name).arg(i);
    case ColType::Integer: case ColType::Identity: return i;
    // Multiples of a quarter are exact in binary, so ordinary rows bring no rounding noise into
    // the sums.
    case ColType::Float: return 1.25 * i + 10;
    case ColType::YesNo: return i % 2;
    case ColType::Date:
        // SQLite has no date type and gets the text form; both forms name the same day.
        return sqlite ? QVariant(QStringLiteral("2019-0%1-1%1").arg(i)) : QVariant(QDate(2019, i, 10 + i));
    case ColType::DateTime: return QDateTime(QDate(2019, i, 10 + i), QTime(8, 30));
    case ColType::Blob: return photo(i);
    }
    return {};
}

// Names, marks and parameters are collected in one pass, which keeps each value at its own column.
// values must hold at least one column, since empty brackets are not valid in every engine. A null
// value is written as NULL, unlike a column left out, which takes the table's default.
void insert(const cc::Db& db, const schema::Table& t, const QVariantMap& values)
{
    QStringList cols, marks;
    QVariantList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        cols << db.id(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(db.id(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
}

// The rows the earlier program let through, by table: column -> value
// replacing the ordinary one of a further row.
QList<QPair<QString, QVariantMap>> awkwardRows(bool sqlite)
{
    const QVariant noise = 0.1 + 0.2;  // 0.30000000000000004
    // A list of pairs, not a map, because a table may occur several times and each entry becomes a
    // row of its own. The 工时记录 entry repeats 姓名1 on 2019-01-11, which is just what ordinary()
    // gives row 1.
    QList<QPair<QString, QVariantMap>> rows = {
        {QStringLiteral("订单"), {{QStringLiteral("单号"), QVariant()}, {QStringLiteral("客户名称"), QStringLiteral("客户甲  ")},
                                 {QStringLiteral("金额"), noise}}},
        {QStringLiteral("订单"), {{QStringLiteral("单号"), QString()}, {QStringLiteral("金额"), 1234.565}}},
        {QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("X19000001")}, {QStringLiteral("应付"), noise}}},
        {QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("X19000001")}, {QStringLiteral("应收"), 99.99}}},
        {QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")}}},
        {QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")}, {QStringLiteral("公司名称"), QStringLiteral("  ")}}},
        {QStringLiteral("pet"), {{QStringLiteral("photo"), QVariant(QMetaType(QMetaType::QByteArray))}}},
        {QStringLiteral("生产明细账"), {{QStringLiteral("加工户"), QVariant()}, {QStringLiteral("单价"), noise}}},
        {QStringLiteral("现金日记账"), {{QStringLiteral("收入"), noise}, {QStringLiteral("摘要"), QStringLiteral("收货款 ")}}},
        // A second record of one employee's day.
        {QStringLiteral("工时记录"), {{QStringLiteral("姓名"), QStringLiteral("姓名1")},
                                    {QStringLiteral("日期"), sqlite ? QVariant(QStringLiteral("2019-01-11")) : QVariant(QDate(2019, 1, 11))}}},
        {QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("姓名1")}}},
        {QStringLiteral("系统人员"), {}},
    };
    // Kept from the other engines, whose typed columns refuse a text like "十二" as a number.
    if (sqlite) {
        // What only a file without column types could hold.
        rows << QPair<QString, QVariantMap>{QStringLiteral("订单"), {{QStringLiteral("数量"), QStringLiteral("十二")},
                                                                     {QStringLiteral("件数"), QStringLiteral("12")}}};
        rows << QPair<QString, QVariantMap>{QStringLiteral("现金日记账"),
                                            {{QStringLiteral("日期"), QStringLiteral("2019-05-06 14:22:00")},
                                             {QStringLiteral("支出"), QStringLiteral("abc")}}};
        rows << QPair<QString, QVariantMap>{QStringLiteral("采购单"), {{QStringLiteral("采购日期"), QStringLiteral("2019-05-06 09:00:00")}}};
    }
    return rows;
}

}  // namespace

// The map sorts its logins as admin, li, wang, and buildEarlierDatabase() pairs them with the
// staff names by that position. A login added here needs its name at the matching place there.
QMap<QString, QString> earlierPasswords()
{
    return {{QStringLiteral("admin"), QStringLiteral("old-admin-1")},
            {QStringLiteral("li"), QStringLiteral("李会计2019")},
            {QStringLiteral("wang"), QStringLiteral("wang pw")}};
}

void buildEarlierDatabase(const cc::Db& db)
{
    const bool sqlite = db.engine() == schema::Engine::Sqlite;
    db.transaction([&] {
        for (const schema::Table& t : schema::earlierTables()) {
            for (const QString& s : schema::createStatements(t, db.engine()))
                db.query(s);
            for (const QVariantMap& row : t.starterRows)
                insert(db, t, row);
            // These tables get no numbered rows: three keep just their starter rows, and 系统人员 is
            // filled at the end, where passwords are encoded.
            if (t.name == QStringLiteral("系统人员") || t.name == QStringLiteral("权限设置") ||
                t.name == QStringLiteral("类别") || t.name == QStringLiteral("参数传递"))
                continue;
            for (int i = 1; i <= 4; ++i) {
                QVariantMap row;
                for (const schema::Column& c : t.columns)
                    row.insert(c.name, ordinary(c, i, sqlite));
                insert(db, t, row);
            }
        }
        for (const auto& [table, changed] : awkwardRows(sqlite)) {
            if (table == QStringLiteral("系统人员"))
                continue;
            // Every table named in awkwardRows() has to exist in the earlier layout, as t is used
            // below without a check.
            const schema::Table* t = nullptr;
            for (const schema::Table& e : schema::earlierTables())
                if (e.name == table)
                    t = &e;
            // The row starts as a complete ordinary row 5 and the changes go over it, since
            // inserting an existing key replaces its value. In the other order the ordinary values
            // would win.
            QVariantMap row;
            for (const schema::Column& c : t->columns)
                row.insert(c.name, ordinary(c, 5, sqlite));
            for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
                row.insert(it.key(), it.value());
            insert(db, *t, row);
        }
        // Users: every right on for the administrator, the others as a clerk.
        const schema::Table* users = nullptr;
        for (const schema::Table& e : schema::earlierTables())
            if (e.name == QStringLiteral("系统人员"))
                users = &e;
        const QMap<QString, QString> pw = earlierPasswords();
        const QStringList names{QStringLiteral("系统管理员"), QStringLiteral("李会计"), QStringLiteral("王出纳")};
        int n = 0;
        // n moves along with the sorted logins: admin gets 系统管理员, li 李会计 and wang 王出纳.
        for (auto it = pw.constBegin(); it != pw.constEnd(); ++it, ++n) {
            QVariantMap row{{QStringLiteral("用户名"), it.key()},
                            {QStringLiteral("姓名"), names.value(n)},
                            {QStringLiteral("职务"), QStringLiteral("职员")},
                            // The earlier program stored what it was given, blanks included.
                            {QStringLiteral("口令"), cc::passwords::EncodePwd(it.value()) + QStringLiteral(" ")}};
            // Each yes/no column gets an explicit value: 1 throughout for admin, while li and wang
            // have 0 in S1 and 1 elsewhere.
            for (const schema::Column& c : users->columns)
                if (c.type == ColType::YesNo)
                    row.insert(c.name, it.key() == QStringLiteral("admin") ? 1 : (c.name == QStringLiteral("S1") ? 0 : 1));
            insert(db, *users, row);
        }
        // A user whose password was never set.
        insert(db, *users, {{QStringLiteral("用户名"), QStringLiteral("zhao")}, {QStringLiteral("姓名"), QStringLiteral("赵")}});
    });
}

QMap<QString, QList<double>> countsAndSums(const cc::Db& db)
{
    QMap<QString, QList<double>> out;
    for (const schema::Table& t : schema::earlierTables()) {
        // The count comes first and the float columns follow, so a table without any still yields
        // a list of one number. Integer columns are not summed.
        QStringList terms{QStringLiteral("COUNT(*)")};
        for (const schema::Column& c : t.columns)
            if (c.type == ColType::Float)
                terms << QStringLiteral("SUM(%1)").arg(db.id(c.name));
        QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(terms.join(QStringLiteral(", ")), db.id(t.name)));
        // An aggregate without GROUP BY returns one row even for an empty table, and the query has
        // to step onto it before values can be read.
        q.next();
        QList<double> values;
        // A SUM without any value is NULL and becomes 0 here. SQLite also counts text such as
        // "abc" as 0.
        for (int i = 0; i < terms.size(); ++i)
            values << q.value(i).toDouble();
        out.insert(t.name, values);
    }
    return out;
}

}  // namespace testing
