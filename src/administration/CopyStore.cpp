/*
 * Copies the firm's tables of one database into another, possibly on a different engine, and keeps
 * the copy only when row counts and sums agree. The settings overload opens both connections and
 * hands them to the overload that works on open databases. That one refuses a target with data,
 * plans and counts the tables inside a source transaction, then, in a target transaction nested in
 * it, drops the old tables and creates, fills and compares one table after another. A failure or a
 * cancel leaves through both transactions as an exception and reaches the caller as text in
 * CopyOutcome.
 */
#include "administration/CopyStore.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

#include "schema/EarlierLayout.h"

namespace cc::admin {

namespace {

using schema::ColType;

// Thrown between two batches to unwind out of both transaction callbacks. It is a type of its own
// so that copyDatabase can tell a cancel from a DbError.
struct Cancelled {};

const QString SourceName = QStringLiteral("cc:copy-source");
const QString TargetName = QStringLiteral("cc:copy-target");

// Decides by name alone and in any letter case, so a table starting with one of these prefixes is
// neither copied nor counted when the target is checked for data.
bool isEngineTable(const QString& name)
{
    return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QStringLiteral("fts_"), Qt::CaseInsensitive);
}

// The tables of a database that hold rows of the firm: every table but the
// engine's own and the search tables, which are made anew from the rows.
QStringList firmTables(const Db& db)
{
    QStringList out;
    for (const QString& t : db.qdb().tables(QSql::Tables))
        if (!isEngineTable(t))
            out << t;
    return out;
}

// PostgreSQL folds unquoted names to lower case, so the table is looked up in that form there.
// Column names may come back in another case than the record's, which is why they are compared
// without regard to case.
QSqlRecord columnsOf(const Db& db, const QString& table)
{
    return db.qdb().record(db.engine() == Engine::Postgres ? table.toLower() : table);
}

// Used for columns that no table record types. What has no closer match becomes LongText, and a
// Bool is kept as an Integer.
ColType typeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: return ColType::Float;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Bool:
        return ColType::Integer;
    case QMetaType::QDate: return ColType::Date;
    case QMetaType::QDateTime: case QMetaType::QTime: return ColType::DateTime;
    case QMetaType::QByteArray: return ColType::Blob;
    default: return ColType::LongText;
    }
}

// One table as it is copied: its columns in the source and in the copy.
struct Plan {
    QString name;          // as the records (or the source) spell it
    QString sourceName;    // as the source lists it
    QStringList from;      // source columns
    QList<schema::Column> columns;  // the copy's columns, same order as from
    const schema::Table* record = nullptr;  // the program's record, when the copy has its layout
    qint64 rows = 0;
};

// This program's layout: the table record's columns (identity included)
// followed by what the source has beyond them. The earlier layout, or a
// table no record names: the source's columns as they are, typed as the
// record types them where it names them, without identities (the adoption
// gives them at the next start).
Plan planOf(const Db& source, const QString& table, bool programLayout)
{
    Plan p;
    p.sourceName = table;
    const schema::Table* record = schema::findTable(table);
    p.name = record ? record->name : table;
    const QSqlRecord rec = columnsOf(source, table);
    // Gives the source's own spelling of a column, or the empty text when the source has no such
    // column.
    const auto sourceColumn = [&](const QString& name) -> QString {
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return rec.fieldName(i);
        return {};
    };
    if (programLayout && record) {
        p.record = record;
        for (const schema::Column& c : record->columns) {
            const QString s = sourceColumn(c.name);
            // A record column the source lacks is left out of the copy too, because CREATE TABLE
            // is built from this same list.
            if (s.isEmpty())
                continue;
            p.from << s;
            p.columns << c;
        }
    }
    for (int i = 0; i < rec.count(); ++i) {
        const QString s = rec.fieldName(i);
        // from holds the names exactly as the source spells them, so an exact comparison is enough
        // to skip what the loop above took.
        if (p.from.contains(s))
            continue;
        const schema::Column* known = record ? record->column(s) : nullptr;
        schema::Column c{known ? known->name : s, known ? known->type : typeOf(rec.field(i)), {}};
        // A plain Integer keeps the numbers as they are. This is reached for the earlier layout,
        // since in the program's layout the loop above has already taken the identity column with
        // its type.
        if (c.type == ColType::Identity)
            c.type = ColType::Integer;
        // In the program's layout the record's columns were taken over whole, default included;
        // here the default has to be carried over by hand.
        if (known && !programLayout)
            c.defaultValue = known->defaultValue;
        p.from << s;
        p.columns << c;
    }
    return p;
}

// Text is trimmed and must then be a number in full, with a decimal point whatever the user's
// locale: " 12.50 " gives 12.5, while "12.5x" and "1,234" set ok to false.
double toNumber(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() != QMetaType::QString)
        return v.toDouble(ok);
    return v.toString().trimmed().toDouble(ok);
}

// A value as the copy's column takes it. SQLite keeps what it was given;
// the typed engines take a number, a date or NULL: an empty text becomes
// NULL there, a text that is no number is refused (the copy then fails as
// a whole, naming it).
QVariant valueFor(const QVariant& v, const schema::Column& c, Engine target, const QString& table, qint64* emptied)
{
    // A typed engine needs help only with text, which SQLite can hold in a column of any declared
    // type.
    if (target == Engine::Sqlite || v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    switch (c.type) {
    case ColType::Float: case ColType::Integer: case ColType::YesNo: case ColType::Identity: {
        if (text.trimmed().isEmpty()) {
            ++*emptied;
            // A typed NULL, not a zero: blank and 0 stay distinguishable in the copy.
            return QVariant(QMetaType(QMetaType::Double));
        }
        bool ok = false;
        const double d = toNumber(v, &ok);
        if (!ok)
            throw DbError(QStringLiteral("数据表“%1”的列“%2”中有“%3”，不是数字，目标数据库不能保存。").arg(table, c.name, text));
        return d;
    }
    case ColType::Date: case ColType::DateTime:
        if (text.trimmed().isEmpty()) {
            ++*emptied;
            return QVariant(QMetaType(QMetaType::QDate));
        }
        // A date text is passed on unchecked. If the target engine cannot read it, the insert
        // fails and the whole copy with it.
        return v;
    default:
        return v;
    }
}

// Counts the rows and sums the Float columns in a single SELECT, so the figures belong together.
// Run on the source and on the copy with the same column list, it gives two lists that same() can
// compare by position.
void totals(const Db& db, const QString& table, const QList<schema::Column>& columns, qint64& rows,
            QList<QPair<QString, double>>& sums)
{
    const QSqlRecord rec = columnsOf(db, table);
    QStringList terms{QStringLiteral("COUNT(*)")};
    QStringList names;
    for (const schema::Column& c : columns) {
        if (c.type != ColType::Float)
            continue;
        QString stored;
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).compare(c.name, Qt::CaseInsensitive) == 0)
                stored = rec.fieldName(i);
        const int type = rec.field(stored).metaType().id();
        // A column declared Float may be stored as something else, such as text, and is then not
        // summed. If that holds on one side only, the two lists differ in length and same()
        // answers false.
        if (stored.isEmpty() || (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong))
            continue;
        terms << QStringLiteral("SUM(%1)").arg(db.id(c.name));
        names << c.name;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(terms.join(QStringLiteral(", ")), db.id(table)));
    sums.clear();
    rows = 0;
    if (!q.next())
        return;
    rows = q.value(0).toLongLong();
    // Value 0 is the count, so the sum of names[i] stands at i + 1. SUM over no rows is NULL,
    // which reads as 0 here.
    for (int i = 0; i < names.size(); ++i)
        sums << qMakePair(names[i], q.value(i + 1).toDouble());
}

void dropEverything(const Db& target)
{
    // The search tables first: dropping one drops the tables it keeps its trigrams in.
    if (target.engine() == Engine::Sqlite)
        for (const QVariantMap& r : target.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                               "AND sql LIKE 'CREATE VIRTUAL TABLE%'")))
            target.query(QStringLiteral("DROP TABLE IF EXISTS %1").arg(target.id(r.value(QStringLiteral("name")).toString())));
    // The list is read only after the search tables are gone, so it no longer names the tables
    // that went with them. SQLite refuses to drop its own sqlite_ tables.
    for (const QString& t : target.qdb().tables(QSql::Tables))
        if (!t.startsWith(QStringLiteral("sqlite_")))
            target.query(QStringLiteral("DROP TABLE IF EXISTS %1").arg(target.id(t)));
}

// Streams the rows through INSERTs of many rows each. With a batch of 50, a table of 120 rows
// takes two runs of the full statement and one of a shorter statement for the last 20.
void copyRows(const Db& source, const Db& target, const Plan& p, qint64& done, qint64 total, qint64* emptied,
              const std::function<void(const CopyProgress&)>& progress, const std::atomic<bool>* cancel)
{
    const Engine e = target.engine();
    QStringList from, into;
    for (const QString& c : p.from)
        from << source.id(c);
    for (const schema::Column& c : p.columns)
        into << target.id(c.name);
    const int n = p.columns.size();
    const int batch = schema::rowsPerInsert(n, e);
    // For three columns this is "(?, ?, ?)", repeated once per row by insertOf.
    const QString oneRow = QLatin1Char('(') + QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const auto insertOf = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(target.id(p.name), into.join(QStringLiteral(", ")), QStringList(rows, oneRow).join(QStringLiteral(", ")));
    };
    QSqlQuery full(target.qdb());
    if (!full.prepare(insertOf(batch)))
        throw DbError(full.lastError().databaseText(), full.lastError().nativeErrorCode());
    // Rows in their stored order: an earlier table is numbered in it at its adoption.
    QString select = QStringLiteral("SELECT %1 FROM %2").arg(from.join(QStringLiteral(", ")), source.id(p.sourceName));
    if (source.engine() == Engine::Sqlite)
        select += QStringLiteral(" ORDER BY rowid");
    QSqlQuery read = source.query(select);
    QVariantList values;
    values.reserve(batch * n);
    int rows = 0;
    // values holds the rows one behind the other, matching the order of the placeholders: with
    // three columns, index 4 is the second column of the second row. The query passed in must have
    // been prepared for exactly the number of rows collected.
    const auto flush = [&](QSqlQuery& q) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw DbError(QStringLiteral("数据表“%1”：%2").arg(p.name, q.lastError().databaseText()),
                          q.lastError().nativeErrorCode());
        done += rows;
        values.clear();
        rows = 0;
        // Checked once per batch, after its insert, so a cancel waits for the running statement to
        // end.
        if (cancel && cancel->load())
            throw Cancelled{};
        if (progress)
            progress(CopyProgress{done, total, p.name});
    };
    while (read.next()) {
        for (int i = 0; i < n; ++i)
            values << valueFor(read.value(i), p.columns[i], e, p.name, emptied);
        if (++rows == batch)
            flush(full);
    }
    // A row count that divides evenly by the batch leaves nothing over, and no second statement is
    // prepared.
    if (rows > 0) {
        QSqlQuery last(target.qdb());
        if (!last.prepare(insertOf(rows)))
            throw DbError(last.lastError().databaseText(), last.lastError().nativeErrorCode());
        flush(last);
    }
}

}  // namespace

// Sums may differ by a millionth of the source's sum, and by 0.000001 when that sum is below 1,
// since adding doubles in another order can change the last digits. For a source sum of 50000 the
// limit is 0.05.
bool CopiedTable::same() const
{
    if (sourceRows != copyRows || sourceSums.size() != copySums.size())
        return false;
    for (int i = 0; i < sourceSums.size(); ++i)
        if (std::abs(sourceSums[i].second - copySums[i].second) > 1e-6 * std::max(1.0, std::abs(sourceSums[i].second)))
            return false;
    return true;
}

// One line per table for the user. The verdict comes from same(), not from the two decimals shown:
// 0.001 against 0.002 prints as 0.00 twice and still counts as different.
QStringList CopyOutcome::comparison() const
{
    QStringList out;
    for (const CopiedTable& t : tables) {
        QString line = QStringLiteral("%1：源 %2 行，副本 %3 行").arg(t.table).arg(t.sourceRows).arg(t.copyRows);
        for (int i = 0; i < t.sourceSums.size() && i < t.copySums.size(); ++i)
            line += QStringLiteral("；%1 合计 源 %2，副本 %3")
                        .arg(t.sourceSums[i].first, QString::number(t.sourceSums[i].second, 'f', 2),
                             QString::number(t.copySums[i].second, 'f', 2));
        line += t.same() ? QStringLiteral("；一致") : QStringLiteral("；不一致");
        out << line;
    }
    return out;
}

// The empty text means the copy may go ahead. Only row counts are compared, not contents: a table
// with four starter rows passes with four and is reported with five, and a table without a record
// must have no rows.
QString whyNotEmpty(const Db& target)
{
    QStringList full;
    for (const QString& t : firmTables(target)) {
        const qint64 rows = target.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(target.id(t))).toLongLong();
        const schema::Table* record = schema::findTable(t);
        // What a new database starts with: its starter rows, its
        // administrator with his shortcut buttons, its version.
        qint64 starter = record ? record->starterRows.size() : 0;
        if (record && (record->name == QStringLiteral("系统人员") || record->name == QStringLiteral("自定义工具栏") ||
                       record->name == schema::versionTable().name))
            starter = 1;
        if (rows > starter)
            full << QStringLiteral("%1（%2 行）").arg(record ? record->name : t).arg(rows);
    }
    if (full.isEmpty())
        return {};
    return QStringLiteral("目标数据库不是空的，其中已有数据：%1。\n只能复制到新建的空数据库中，以免覆盖已有的数据；目标数据库未作任何改动。")
        .arg(full.join(QStringLiteral("、")));
}

CopyOutcome copyDatabase(const Db& source, const Db& target, const std::function<void(const CopyProgress&)>& progress,
                         const std::atomic<bool>* cancel)
{
    CopyOutcome out;
    try {
        out.failure = whyNotEmpty(target);
        if (!out.failure.isEmpty())
            return out;
        qint64 emptied = 0;
        // The source transaction encloses the target's, so the counts, the rows and the closing
        // totals are read from the same state.
        source.transaction([&] {
            // One moment of the source: PostgreSQL keeps the transaction's
            // first snapshot, SQLite's transaction holds the file's.
            if (source.engine() == Engine::Postgres)
                source.query(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            // Comes after the isolation level is set, because PostgreSQL accepts that statement
            // only before the transaction's first query.
            out.earlierLayout = isEarlierLayout(source);
            const bool programLayout = !out.earlierLayout;
            QList<Plan> plans;
            qint64 total = 0;
            for (const QString& t : firmTables(source)) {
                Plan p = planOf(source, t, programLayout);
                // Counted for every table before the target is touched, so the first progress
                // report already has the full total.
                p.rows = source.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(source.id(t))).toLongLong();
                total += p.rows;
                plans << p;
            }
            // Dropping and creating tables takes part in the transaction on these engines, so an
            // exception in here also brings back the tables dropped at the start.
            target.transaction([&] {
                dropEverything(target);
                qint64 done = 0;
                for (const Plan& p : plans) {
                    QStringList defs;
                    for (const schema::Column& c : p.columns)
                        defs << schema::columnDefinition(c, target.engine());
                    target.query(QStringLiteral("CREATE TABLE %1 (%2)").arg(target.id(p.name), defs.join(QStringLiteral(", "))));
                    const QString identity = p.record ? p.record->identityColumn() : QString();
                    // In the earlier layout p.record is null, so no identity is handled. It also
                    // stays false when the source lacks the identity column.
                    const bool givenIdentity = !identity.isEmpty() && p.record->column(identity) &&
                                               std::any_of(p.columns.cbegin(), p.columns.cend(),
                                                           [&](const schema::Column& c) { return c.name == identity; });
                    // The rows keep their numbers, which SQL Server accepts only while identity
                    // insert is on for the table. An empty statement means the engine needs none.
                    if (givenIdentity)
                        if (const QString on = schema::identityInsertStatement(p.name, true, target.engine()); !on.isEmpty())
                            target.query(on);
                    copyRows(source, target, p, done, total, &emptied, progress, cancel);
                    if (givenIdentity) {
                        // Must be off again before the next table, as SQL Server allows it for one
                        // table per session at a time.
                        if (const QString off = schema::identityInsertStatement(p.name, false, target.engine()); !off.isEmpty())
                            target.query(off);
                        // Numbers inserted explicitly do not advance a PostgreSQL sequence;
                        // without the restart a later insert could be given a number already in
                        // use.
                        if (const QString restart = schema::restartIdentityStatement(p.name, identity, target.engine());
                            !restart.isEmpty())
                            target.query(restart);
                    }
                    // Built once the rows are in, which is quicker than keeping the indexes up to
                    // date during the inserts.
                    if (p.record)
                        createMissingIndexes(target, *p.record);
                    CopiedTable t;
                    t.table = p.name;
                    totals(source, p.sourceName, p.columns, t.sourceRows, t.sourceSums);
                    totals(target, p.name, p.columns, t.copyRows, t.copySums);
                    out.tables << t;
                    if (!t.same())
                        throw DbError(QStringLiteral("数据表“%1”复制后行数或金额合计与源数据库不符。").arg(p.name));
                }
            });
        });
        // Reached only after both transactions have returned without an exception.
        out.copied = true;
        Q_UNUSED(emptied);
    } catch (const Cancelled&) {
        out.cancelled = true;
        // The figures collected so far describe tables that were rolled back.
        out.tables.clear();
        out.failure = QStringLiteral("复制已取消，目标数据库未作任何改动。");
    } catch (const DbError& e) {
        out.tables.clear();
        out.failure = e.description() + QStringLiteral("\n没有复制任何数据，目标数据库未作任何改动。");
    }
    return out;
}

CopyOutcome copyDatabase(const ConnectionSettings& source, const ConnectionSettings& target,
                         const std::function<void(const CopyProgress&)>& progress, const std::atomic<bool>* cancel)
{
    CopyOutcome out;
    // For SQLite the file is compared as well, so two settings with equal connection strings but
    // different files count as different databases.
    if (source.engine() == target.engine() && source.connStr() == target.connStr() &&
        (source.engine() != Engine::Sqlite || source.sqliteFile() == target.sqliteFile())) {
        out.failure = QStringLiteral("源数据库和目标数据库是同一个数据库，不能复制。");
        return out;
    }
    try {
        const Db from = Db::openSeparate(source, SourceName, false);
        const Db to = Db::openSeparate(target, TargetName, false);
        out = copyDatabase(from, to, progress, cancel);
    } catch (const DbError& e) {
        // Errors during the copy are already turned into an outcome by the inner overload, so this
        // one handles a connection that cannot be opened.
        out.failure = e.description() + QStringLiteral("\n没有复制任何数据。");
    }
    // from and to have gone out of scope by now, as Qt requires before a connection is removed.
    // This runs on the failure path too.
    Db::close(SourceName);
    Db::close(TargetName);
    return out;
}

}  // namespace cc::admin
