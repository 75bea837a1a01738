/*
 * Turns the table records into SQL for SQLite, PostgreSQL and SQL Server, and answers lookups on
 * them. The area files describe their tables with the column and index helpers defined here;
 * allTables() joins them once, and findTable() and findColumn() hand out pointers into that one
 * list. createStatements() then writes a table with its ordinary indexes, while
 * containsIndexStatements() writes the indexes for "contains" searches, which have to be run
 * separately once the table exists. An empty string or list means that the engine has no such
 * form, so callers must skip it.
 */
#include "schema/Schema.h"

#include <QHash>

#include "schema/Upgrades.h"

#include <QSet>

namespace schema {

// Letter case is ignored, so "ID" finds "id". The pointer leads into this table's own column list
// and lasts as long as that list is unchanged; an unknown name gives nullptr.
const Column* Table::column(const QString& name) const
{
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Gives the first identity column, or an empty string for a table without one. The name is not
// always id: 制度 uses 编号 and 库存表 uses ID.
QString Table::identityColumn() const
{
    for (const Column& c : columns)
        if (c.type == ColType::Identity)
            return c.name;
    return {};
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names;
}

Column text(const QString& name) { return {name, ColType::Text, {}}; }
Column longText(const QString& name) { return {name, ColType::LongText, {}}; }
Column integer(const QString& name, QVariant def) { return {name, ColType::Integer, def}; }
Column real(const QString& name, QVariant def) { return {name, ColType::Float, def}; }
Column yesNo(const QString& name, QVariant def) { return {name, ColType::YesNo, def}; }
Column date(const QString& name) { return {name, ColType::Date, {}}; }
Column dateTime(const QString& name) { return {name, ColType::DateTime, {}}; }
Column blob(const QString& name) { return {name, ColType::Blob, {}}; }
Column identity(const QString& name) { return {name, ColType::Identity, {}}; }

// money, price, quantity and count are all stored as a floating-point column; they differ in the
// input rule alone, so changing between them leaves the column type as it is.
Column money(const QString& name, QVariant def) { return real(name, std::move(def)).holding(Holds::Money); }
Column price(const QString& name, QVariant def) { return real(name, std::move(def)).holding(Holds::Price); }
Column quantity(const QString& name, QVariant def) { return real(name, std::move(def)).holding(Holds::Quantity); }
Column count(const QString& name, QVariant def) { return real(name, std::move(def)).holding(Holds::Count); }
Column whole(const QString& name, QVariant def) { return integer(name, std::move(def)).holding(Holds::Whole); }

// Works on a copy, as the other modifiers do, so calls can be chained. It also resets negative to
// false, so mayBeNegative() must come after it: count(...).mayBeNegative(), as 件数 of 订单 has it,
// keeps the permission.
Column Column::holding(Holds holds) const
{
    Column c = *this;
    c.rule.holds = holds;
    c.rule.negative = false;
    return c;
}

Column Column::mayBeNegative() const
{
    Column c = *this;
    c.rule.negative = true;
    return c;
}

Column Column::junkAsZero() const
{
    Column c = *this;
    c.rule.junkIsZero = true;
    return c;
}

Column Column::refusedWith(const QString& message) const
{
    Column c = *this;
    c.rule.message = message;
    return c;
}

// Built at the first call and never changed afterwards, so the pointers handed out by findTable()
// and findColumn() stay valid. The order of the areas decides which column findColumn() returns
// for a shared name.
const QList<Table>& allTables()
{
    static const QList<Table> tables = [] {
        QList<Table> all;
        all += administrationTables();
        all += masterdataTables();
        all += salesTables();
        all += productionTables();
        all += voucherTables();
        all += staffTables();
        all << versionTable();
        return all;
    }();
    return tables;
}

// Both the stored keys and the name asked for are lower-cased, so case does not matter; an unknown
// name gives nullptr.
const Table* findTable(const QString& name)
{
    // Looked up once per name: every list asks for its table's record each
    // time it builds a statement.
    static const QHash<QString, const Table*> byName = [] {
        QHash<QString, const Table*> h;
        for (const Table& t : allTables())
            if (!h.contains(t.name.toLower()))
                h.insert(t.name.toLower(), &t);
        return h;
    }();
    return byName.value(name.toLower());
}

// The first table in allTables() order wins for a name that several tables share. For 数量 the
// answer is thus never the plain number of 核账单, since 采购单 with its quantity rule comes earlier.
// Where the table is known, findTable() and Table::column() give its own column.
const Column* findColumn(const QString& name)
{
    // Looked up once per name: lists ask for every column each time they open.
    static const QHash<QString, const Column*> byName = [] {
        QHash<QString, const Column*> h;
        for (const Table& t : allTables())
            for (const Column& c : t.columns)
                if (!h.contains(c.name.toLower()))
                    h.insert(c.name.toLower(), &c);
        return h;
    }();
    return byName.value(name.toLower());
}

namespace {

// Words the engines reserve that a Latin column name of ours might collide with.
bool reserved(const QString& lower)
{
    static const QSet<QString> words = {
        QStringLiteral("user"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("order"),
        QStringLiteral("group"), QStringLiteral("name"), QStringLiteral("desc"), QStringLiteral("key"),
        QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("level"), QStringLiteral("check"),
        QStringLiteral("primary"), QStringLiteral("default"), QStringLiteral("from"), QStringLiteral("to"),
        QStringLiteral("select"), QStringLiteral("where"), QStringLiteral("type"), QStringLiteral("value"),
    };
    return words.contains(lower);
}

// The identity types carry PRIMARY KEY themselves, so a table can have one identity column at
// most.
QString typeName(ColType t, Engine e)
{
    switch (e) {
    case Engine::Sqlite:
        switch (t) {
        case ColType::Text: case ColType::LongText: case ColType::Date: case ColType::DateTime: return QStringLiteral("TEXT");
        case ColType::Integer: case ColType::YesNo: return QStringLiteral("INTEGER");
        case ColType::Float: return QStringLiteral("REAL");
        case ColType::Blob: return QStringLiteral("BLOB");
        // INTEGER PRIMARY KEY makes the column the row id itself, which the full-text tables below
        // rely on. AUTOINCREMENT keeps numbers of deleted rows from being given again.
        case ColType::Identity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        break;
    case Engine::Postgres:
        switch (t) {
        case ColType::Text: case ColType::LongText: return QStringLiteral("text");
        case ColType::Integer: case ColType::YesNo: return QStringLiteral("integer");
        case ColType::Float: return QStringLiteral("double precision");
        case ColType::Date: return QStringLiteral("date");
        case ColType::DateTime: return QStringLiteral("timestamp");
        case ColType::Blob: return QStringLiteral("bytea");
        // BY DEFAULT lets a row be written with its number given, as a copy does; the sequence
        // does not move on by itself then.
        case ColType::Identity: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        }
        break;
    case Engine::SqlServer:
        switch (t) {
        // The limit of 255 characters applies on SQL Server alone; the other two engines store
        // text of any length here. It also keeps the column usable as an index key, which
        // nvarchar(max) is not.
        case ColType::Text: return QStringLiteral("nvarchar(255)");
        case ColType::LongText: return QStringLiteral("nvarchar(max)");
        case ColType::Integer: return QStringLiteral("int");
        case ColType::YesNo: return QStringLiteral("int");  // 0 and 1 as on the other engines (bit reads back as true/false)
        case ColType::Float: return QStringLiteral("float");
        case ColType::Date: return QStringLiteral("date");
        case ColType::DateTime: return QStringLiteral("datetime");
        case ColType::Blob: return QStringLiteral("varbinary(max)");
        case ColType::Identity: return QStringLiteral("int IDENTITY(1,1) PRIMARY KEY");
        }
        break;
    }
    return {};
}

// Text is quoted with its quotes doubled, so it's becomes 'it''s'. Other values are written bare:
// the number 0 becomes 0.
QString literal(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return v.toString();
}

}  // namespace

// Takes a bare name and quotes it only if it is in the list above: "User" becomes "user" on
// PostgreSQL, [User] on SQL Server and "User" on SQLite, while 单号 comes back as it is.
QString ident(const QString& name, Engine engine)
{
    // PostgreSQL folds unquoted names to lower case; our statements write
    // names unquoted, so only reserved words are quoted, in folded form.
    const QString lower = name.toLower();
    if (!reserved(lower))
        return name;
    switch (engine) {
    case Engine::Postgres: return QLatin1Char('"') + lower + QLatin1Char('"');
    case Engine::SqlServer: return QLatin1Char('[') + name + QLatin1Char(']');
    case Engine::Sqlite: return QLatin1Char('"') + name + QLatin1Char('"');
    }
    return name;
}

QString columnTypeName(ColType type, Engine engine) { return typeName(type, engine); }

QString columnDefinition(const Column& c, Engine engine)
{
    QString def = ident(c.name, engine) + QLatin1Char(' ') + typeName(c.type, engine);
    // An invalid QVariant means no default. The number 0 is a valid one, so yesNo("CK", 0) gives
    // "CK integer DEFAULT 0" on PostgreSQL.
    if (c.defaultValue.isValid())
        def += QStringLiteral(" DEFAULT ") + literal(c.defaultValue);
    return def;
}

// Finds the index by its content and names it by its place, counted from 1: the one on 供应商名称 in
// 采购单 is ix_采购单_2. createStatements() counts the same way, and the two must agree. An index that
// is not in the table's list gets a name made of its function and columns, such as
// ix_petkh_upper_联系人.
QString indexName(const Table& table, const Index& index)
{
    for (int i = 0; i < table.indexes.size(); ++i)
        if (table.indexes[i].columns == index.columns && table.indexes[i].unique == index.unique &&
            table.indexes[i].lengthOf == index.lengthOf && table.indexes[i].contains == index.contains &&
            table.indexes[i].nullsFirst == index.nullsFirst && table.indexes[i].through == index.through)
            return QStringLiteral("ix_%1_%2").arg(table.name).arg(i + 1);
    return QStringLiteral("ix_%1_%2%3")
        .arg(table.name, index.through.isEmpty() ? QString() : index.through.toLower() + QLatin1Char('_'),
             index.columns.join(QLatin1Char('_')));
}

// For one column only: the statement applies the function to the first column and reads no other.
Index throughIndex(const QString& function, const QString& column)
{
    Index i{{column}, false};
    i.through = function;
    return i;
}

Index containsIndex(const QString& column) { return Index{{column}, false, {}, true}; }

// The function name upper marks the index as case-free; other code here tests just whether it is
// empty.
Index containsIgnoringCaseIndex(const QString& column)
{
    Index i = containsIndex(column);
    i.through = QStringLiteral("upper");
    return i;
}

// The suffix keeps the two kinds apart, so a column can have both fts_petkh_联系人 and
// fts_petkh_联系人_upper.
QString containsTable(const QString& table, const QString& column, bool ignoringCase)
{
    return QStringLiteral("fts_%1_%2%3").arg(table, column, ignoringCase ? QStringLiteral("_upper") : QString());
}

QString containsTable(const QString& table, const Index& index)
{
    return containsTable(table, index.columns.value(0), !index.through.isEmpty());
}

// Reads the record, not the database, and takes no engine: it says true for SQL Server too, where
// no such index is created. The last test matches a case-free index to ignoringCase = true and a
// plain one to false.
bool hasContainsIndex(const QString& table, const QString& column, bool ignoringCase)
{
    const Table* t = findTable(table);
    if (!t)
        return false;
    for (const Index& i : t->indexes)
        if (i.contains && i.columns.size() == 1 && i.columns.first().compare(column, Qt::CaseInsensitive) == 0 &&
            i.through.isEmpty() != ignoringCase)
            return true;
    return false;
}

// PostgreSQL gets one index, SQLite a full-text table with three triggers and a first filling, SQL
// Server nothing. The statements that create something use IF NOT EXISTS, so they can be run again
// on a database that has them.
QStringList containsIndexStatements(const Table& table, const Index& index, Engine engine)
{
    if (engine == Engine::Postgres) {
        QString create = indexStatement(table, index, indexName(table, index), engine);
        return {create.replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "))};
    }
    if (engine != Engine::Sqlite || index.columns.size() != 1)
        return {};
    // An external-content table: the text stays only in the table itself,
    // the full-text table holds its trigrams by row id. Letter case is kept,
    // as "contains" compares it; the table of a case-free index folds it
    // (every letter, so it finds at least the rows upper() on both sides
    // finds, and the condition compares those as ever).
    const bool ignoringCase = !index.through.isEmpty();
    // The full-text table refers to rows by the identity, so its real name is needed, 编号 for 制度;
    // "id" stands in if the record has no identity.
    QString idName = QStringLiteral("id");
    for (const Column& c : table.columns)
        if (c.type == ColType::Identity)
            idName = c.name;
    const QString col = ident(index.columns.first(), engine);
    const QString tbl = ident(table.name, engine);
    const QString fts = ident(containsTable(table.name, index), engine);
    const QString id = ident(idName, engine);
    const QString trigger = QStringLiteral("tr_%1_%2_%3")
                                .arg(table.name, index.columns.first(),
                                     ignoringCase ? QStringLiteral("upper_") : QString());
    const QString put = QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (new.%3, new.%2);").arg(fts, col, id);
    // An external-content table keeps no text of its own, so an entry is taken out by handing it
    // the old text under the 'delete' command. The text must be exactly what was indexed, or stale
    // trigrams remain; hence old and not new.
    const QString drop =
        QStringLiteral("INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.%3, old.%2);").arg(fts, col, id);
    // The order counts: the table must exist before it can be filled, and 'rebuild' indexes the
    // rows that were there before the triggers. It reads the whole table each time it runs. The
    // update trigger fires for the text and the identity alone, so changes to other columns cost
    // nothing, and it removes the old entry before adding the new one.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content=%3, content_rowid=%4, "
                       "tokenize='trigram case_sensitive %5')")
            .arg(fts, col, QLatin1Char('\'') + table.name + QLatin1Char('\''),
                 QLatin1Char('\'') + idName + QLatin1Char('\''), ignoringCase ? QStringLiteral("0") : QStringLiteral("1")),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END")
            .arg(ident(trigger + QStringLiteral("ins"), engine), tbl, put),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(ident(trigger + QStringLiteral("del"), engine), tbl, drop),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2, %3 ON %4 BEGIN %5 %6 END")
            .arg(ident(trigger + QStringLiteral("upd"), engine), col, id, tbl, drop, put),
        QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(fts)};
}

// With CK, or CK and 是否开单, compared to fixed values, the trailing id delivers the rows in id order
// without a sort. A table that uses these must have all three columns.
QList<Index> reviewListIndexes()
{
    return {Index{{QStringLiteral("CK"), QStringLiteral("id")}, false},
            Index{{QStringLiteral("CK"), QStringLiteral("是否开单"), QStringLiteral("id")}, false}};
}

Index nullsFirstIndex(const QStringList& columns) { return Index{columns, false, {}, false, true}; }

// PostgreSQL puts nulls last in ascending order, SQLite and SQL Server put them first; the
// addition makes all three agree. The column is inserted as given, so a reserved word must already
// be quoted.
QString nullsFirstOrder(const QString& column, Engine engine)
{
    return engine == Engine::Postgres ? column + QStringLiteral(" NULLS FIRST") : column;
}

QString indexStatement(const Table& table, const Index& index, const QString& name, Engine engine)
{
    // Tested before the function branch, because a case-free contains index has a function too and
    // would otherwise become an ordinary index. The operator class gin_trgm_ops comes from
    // PostgreSQL's pg_trgm extension, which must be installed first.
    if (index.contains) {
        if (engine != Engine::Postgres)
            return {};
        // Through upper() as the case-free condition writes it.
        QStringList icols;
        for (const QString& c : index.columns)
            icols << (index.through.isEmpty() ? ident(c, engine)
                                              : QStringLiteral("%1(%2)").arg(index.through, ident(c, engine))) +
                         QStringLiteral(" gin_trgm_ops");
        return QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3)")
            .arg(name, ident(table.name, engine), icols.join(QStringLiteral(", ")));
    }
    // The other engines already sort nulls first, so a plain index on the same columns serves
    // them, such as the one 核账单 lists beside it.
    if (index.nullsFirst && engine != Engine::Postgres)
        return {};
    if (!index.through.isEmpty()) {
        if (engine == Engine::SqlServer)
            return {};
        // Written as the conditions write it, so that the engine matches them.
        return QStringLiteral("CREATE INDEX %1 ON %2 (%3(%4))")
            .arg(name, ident(table.name, engine), index.through, ident(index.columns.first(), engine));
    }
    // A length index gives two key parts for its column, (length(单号), 单号). As plain text "KC9"
    // sorts after "KC10"; with the length in front, 3 comes before 4 and "KC10" is last.
    QStringList icols;
    for (const QString& c : index.columns) {
        // A number column's index leads with the number's length, so the
        // greatest number of a kind is read from the index's end; SQL Server
        // indexes no expression and keeps the plain column.
        if (c == index.lengthOf && engine != Engine::SqlServer)
            icols << QStringLiteral("length(%1)").arg(ident(c, engine));
        icols << ident(c, engine) +
                 (index.nullsFirst && c == index.columns.first() ? QStringLiteral(" NULLS FIRST") : QString());
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), name, ident(table.name, engine),
             icols.join(QStringLiteral(", ")));
}

// The table comes first, as its indexes need it. Contains indexes are left out here, and starter
// rows are not written.
QStringList createStatements(const Table& table, Engine engine)
{
    QStringList cols;
    for (const Column& c : table.columns)
        cols << columnDefinition(c, engine);
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(ident(table.name, engine), cols.join(QStringLiteral(", ")));
    // The number counts the skipped indexes too, so gaps are normal: petkh gets ix_petkh_1, 2, 3
    // and 7, as 4 to 6 are contains indexes. Counting just the written ones would break the match
    // with indexName().
    for (int i = 0; i < table.indexes.size(); ++i)
        if (!table.indexes[i].contains) {
            const QString create =
                indexStatement(table, table.indexes[i], QStringLiteral("ix_%1_%2").arg(table.name).arg(i + 1), engine);
            if (!create.isEmpty())
                out << create;
        }
    return out;
}

}  // namespace schema
