/*
 * Turns a database of the earlier layout into this program's: identities, columns, defaults and
 * indexes are added, passwords converted and the schema version recorded. inspect() and
 * foundText() only read and describe; adopt() does the work in one transaction, comparing row
 * counts and amount sums around each table and throwing on a difference. A SQLite table is rebuilt
 * where needed, while the other engines' tables are altered in place. Findings and actions collect
 * in a TableReport per table, which Report::text() words and writeSummary() stores.
 */
#include "core/Adoption.h"

#include <QDateTime>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "schema/EarlierLayout.h"

namespace cc::adoption {

namespace {

using schema::ColType;

// The database's column of that name (letter case ignored), or the empty text.
QString storedName(const QSqlRecord& rec, const QString& name)
{
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return rec.fieldName(i);
    return {};
}

// The table's columns as the database has them (PostgreSQL keeps the
// unquoted Latin names folded to lower case).
QSqlRecord columnsOf(const Db& db, const QString& table)
{
    return db.qdb().record(db.engine() == Engine::Postgres ? table.toLower() : table);
}

// Judges by the type the driver reports, not by the one the schema record declares; the two can
// differ in an earlier database, so callers test both.
bool isNumberField(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool isTextField(const QSqlField& f) { return f.metaType().id() == QMetaType::QString; }

// Count and the sums of the amount columns (numbers with a fraction that the
// database holds as numbers), read in one pass.
void totals(const Db& db, const schema::Table& record, qint64& rows, QList<QPair<QString, double>>& sums)
{
    const QSqlRecord rec = columnsOf(db, record.name);
    QStringList terms{QStringLiteral("COUNT(*)")};
    QStringList names;
    for (const schema::Column& c : record.columns) {
        const QString stored = storedName(rec, c.name);
        // Whole-number columns pass this test too: a column declared Float may still be an integer
        // column until alterInPlace() widens it.
        if (c.type != ColType::Float || stored.isEmpty() || !isNumberField(rec.field(stored)))
            continue;
        terms << QStringLiteral("SUM(%1)").arg(db.id(c.name));
        names << c.name;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(terms.join(QStringLiteral(", ")), db.id(record.name)));
    sums.clear();
    rows = 0;
    if (!q.next())
        return;
    rows = q.value(0).toLongLong();
    // Value 0 is the row count, so the sum of names[i] stands at i + 1. SUM over an empty table is
    // null and reads as 0.
    for (int i = 0; i < names.size(); ++i)
        sums << qMakePair(names[i], q.value(i + 1).toDouble());
}

// Adding doubles in another order can change the last digits, so equality is relative: a sum of
// 2000 may differ by 0.002. Below 1 the bound stays at 0.000001, which keeps sums near zero
// comparable.
bool sameSum(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a)); }

// A number a column of the table holds once per row: a second row with it is worth telling.
bool namesOneRow(const QString& table, const QString& column)
{
    static const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("petkh"), QStringLiteral("客户编号")},
        {QStringLiteral("供应商"), QStringLiteral("供应商编号")},
        {QStringLiteral("应收应付"), QStringLiteral("凭证号")},
        {QStringLiteral("报价单"), QStringLiteral("单号")},
        {QStringLiteral("系统人员"), QStringLiteral("用户名")},
        {QStringLiteral("ygb"), QStringLiteral("姓名")},
    };
    return keys.contains(qMakePair(table, column));
}

// The rows as they came, in sentences: one pass over the table for the
// per-column counts, one per numbering column for repeated numbers.
QStringList findRows(const Db& db, const schema::Table& record)
{
    const Engine e = db.engine();
    const QSqlRecord rec = columnsOf(db, record.name);
    // One possible finding about a column. An empty term marks a finding already settled by the
    // column types: it adds nothing to the SELECT and its sentence is printed without a count.
    struct Probe {
        QString sentence;  // %1 = count
        QString term;
    };
    QList<Probe> probes;
    for (const schema::Column& c : record.columns) {
        const QString stored = storedName(rec, c.name);
        // A column the database lacks has nothing to count, and the identity is judged separately
        // by usableAsIdentity().
        if (stored.isEmpty() || c.type == ColType::Identity)
            continue;
        const QString col = db.id(c.name);
        const QSqlField f = rec.field(stored);
        // Makes a term that counts the rows where the condition holds; a condition that comes out
        // null falls to ELSE and adds 0.
        const auto count = [](const QString& condition) {
            return QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition);
        };
        if (isTextField(f)) {
            // The column name fills %1 here and leaves %2 open; the later arg(n) fills the lowest
            // place left, which is then the count.
            probes << Probe{QStringLiteral("“%1”为空 %2 行").arg(c.name), count(QStringLiteral("%1 IS NULL OR %1 = ''").arg(col))};
            // SQL Server ignores trailing blanks when it compares texts, so a plain comparison
            // with RTRIM would find nothing there. DATALENGTH compares stored bytes instead: an
            // nvarchar 'ab' with one blank behind it has 6 bytes against 4.
            const QString trailing = e == Engine::SqlServer ? QStringLiteral("DATALENGTH(%1) <> DATALENGTH(RTRIM(%1))").arg(col)
                                                            : QStringLiteral("%1 <> RTRIM(%1)").arg(col);
            probes << Probe{QStringLiteral("“%1”带尾部空格 %2 行").arg(c.name), count(trailing)};
        } else {
            probes << Probe{QStringLiteral("“%1”为空 %2 行").arg(c.name), count(QStringLiteral("%1 IS NULL").arg(col))};
        }
        const bool number = c.type == ColType::Float || c.type == ColType::Integer || c.type == ColType::YesNo;
        // SQLite ties types to values rather than to columns, so a number column can hold text;
        // typeof() asks each value.
        if (number && e == Engine::Sqlite)
            probes << Probe{QStringLiteral("数字列“%1”中存有文字 %2 行").arg(c.name), count(QStringLiteral("typeof(%1) = 'text'").arg(col))};
        if (number && isTextField(f))
            probes << Probe{QStringLiteral("数字列“") + c.name + QStringLiteral("”在数据库中是文字列（保持原样）"), {}};
        if (c.type == ColType::Float && isNumberField(f)) {
            // Read as stored: PostgreSQL rounds through numeric, SQLite
            // leaves the texts a number column may hold out.
            const QString differs =
                e == Engine::Postgres ? QStringLiteral("%1 <> ROUND(%1::numeric, 2)::double precision").arg(col)
                : e == Engine::Sqlite ? QStringLiteral("typeof(%1) IN ('real', 'integer') AND %1 <> ROUND(%1, 2)").arg(col)
                                      : QStringLiteral("%1 <> ROUND(%1, 2)").arg(col);
            // A stored 0.30000000000000004 differs from its rounded 0.3 and is counted, as is
            // 1.255; 12.5 is not.
            probes << Probe{QStringLiteral("“%1”有两位以上小数或浮点误差 %2 行").arg(c.name), count(differs)};
        }
        if ((c.type == ColType::Date) && isTextField(f))
            probes << Probe{QStringLiteral("日期“%1”带时间 %2 行").arg(c.name), count(QStringLiteral("LENGTH(%1) > 10").arg(col))};
        if (c.type == ColType::Date && f.metaType().id() == QMetaType::QDateTime && e == Engine::Postgres)
            probes << Probe{QStringLiteral("日期“%1”带时间 %2 行").arg(c.name),
                            count(QStringLiteral("%1 <> date_trunc('day', %1)").arg(col))};
        // COUNT of a column leaves nulls out, so this gives the rows that hold a picture.
        if (c.type == ColType::Blob)
            probes << Probe{QStringLiteral("图片“%1”%2 张").arg(c.name), QStringLiteral("COUNT(%1)").arg(col)};
    }
    QStringList terms;
    for (const Probe& p : probes)
        if (!p.term.isEmpty())
            terms << p.term;
    QStringList out;
    if (!terms.isEmpty()) {
        QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(terms.join(QStringLiteral(", ")), db.id(record.name)));
        // An aggregate without GROUP BY gives exactly one row, even for an empty table, so there
        // is a row to read.
        q.next();
        int i = 0;
        for (const Probe& p : probes) {
            if (p.term.isEmpty()) {
                out << p.sentence;
                continue;
            }
            // i advances only for probes with a term, which keeps it in step with the SELECT list
            // built from the same probes in the same order. On an empty table the sums are null,
            // read as 0, and give no sentence.
            const qint64 n = q.value(i++).toLongLong();
            if (n > 0)
                out << p.sentence.arg(n);
        }
    }
    for (const schema::Column& c : record.columns) {
        if (!namesOneRow(record.name, c.name) || storedName(rec, c.name).isEmpty())
            continue;
        // Counts the repeated numbers, not their rows: 7, 7, 7, 8, 8, 9 gives 2. Nulls are left
        // out so that empty numbers don't count as a repetition.
        const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 WHERE %1 IS NOT NULL "
                                                  "GROUP BY %1 HAVING COUNT(*) > 1) r")
                                       .arg(db.id(c.name), db.id(record.name)))
                             .toLongLong();
        if (n > 0)
            out << QStringLiteral("“%1”有 %2 个编号重复出现").arg(c.name).arg(n);
    }
    return out;
}

// Whether the column's values can be the table's identity as they are:
// whole numbers, each once, none empty.
bool usableAsIdentity(const Db& db, const QString& table, const QString& column)
{
    const QSqlRecord rec = columnsOf(db, table);
    const QString stored = storedName(rec, column);
    const int type = rec.field(stored).metaType().id();
    const QString col = db.id(column);
    // The first term counts the empty values, the second the surplus repeats. For 1, 2, 2 and null
    // they are 4 - 3 = 1 and 3 - 2 = 1.
    QString sql = QStringLiteral("SELECT COUNT(*) - COUNT(%1), COUNT(%1) - COUNT(DISTINCT %1)").arg(col);
    // SQLite has to be asked value by value whether the numbers are whole; for the other engines
    // the column type already answers it, and a column of another type is refused without a query.
    if (db.engine() == Engine::Sqlite)
        sql += QStringLiteral(", SUM(CASE WHEN typeof(%1) <> 'integer' THEN 1 ELSE 0 END)").arg(col);
    else if (type != QMetaType::Int && type != QMetaType::LongLong)
        return false;
    const QVariantMap r = db.firstRow(sql + QStringLiteral(" FROM ") + db.id(table));
    for (const QVariant& v : r)
        if (v.toLongLong() != 0)
            return false;
    return true;
}

// id becomes 原id, for example: the name is free for the new identity while the earlier values stay
// in the table.
QString keptName(const QString& identity) { return QStringLiteral("原") + identity; }

// SQLite cannot add an identity to a table: the table is made anew from its
// record (identity, added columns, defaults), the columns the record does not
// know are kept behind them as they were declared, and the rows are copied in
// their stored order.
void rebuildSqlite(const Db& db, const schema::Table& record, TableReport& rep)
{
    const QList<QVariantMap> info = db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(db.id(record.name)));
    const QString identity = record.identityColumn();
    QStringList defs, into, from;
    QString earlierIdentity;
    // Looks for the identity's name as the table spells it; it stays empty when the table has no
    // such column.
    for (const QVariantMap& c : info)
        if (c.value(QStringLiteral("name")).toString().compare(identity, Qt::CaseInsensitive) == 0)
            earlierIdentity = c.value(QStringLiteral("name")).toString();
    // Decides the fate of the earlier numbers. If usable, they are copied into the identity; if
    // not, the identity is left out of the INSERT so that the database numbers the rows, and the
    // earlier column lives on under keptName().
    const bool keepNumbers = !earlierIdentity.isEmpty() && usableAsIdentity(db, record.name, earlierIdentity);
    for (const schema::Column& c : record.columns) {
        defs << schema::columnDefinition(c, Engine::Sqlite);
        // Finds the stored column that feeds this one, in any letter case. Without a match the
        // column is defined but stays out of into and from, so its rows get the default, or null
        // if it has none. The two lists must grow together, since the INSERT pairs them by
        // position.
        for (const QVariantMap& s : info) {
            const QString name = s.value(QStringLiteral("name")).toString();
            if (name.compare(c.name, Qt::CaseInsensitive) != 0)
                continue;
            if (c.type == ColType::Identity && !keepNumbers)
                break;
            into << db.id(c.name);
            from << db.id(name);
        }
    }
    for (const QVariantMap& s : info) {
        const QString name = s.value(QStringLiteral("name")).toString();
        const bool known = record.column(name) != nullptr;
        // Lets two kinds of columns through: those the record doesn't know, and an earlier
        // identity whose numbers can't be used. The others were handled in the loop above.
        if (known && !(name == earlierIdentity && !keepNumbers))
            continue;
        const QString target = known ? keptName(name) : name;
        defs << db.id(target) + QLatin1Char(' ') + s.value(QStringLiteral("type")).toString();
        into << db.id(target);
        from << db.id(name);
        rep.did << (known ? QStringLiteral("原“%1”不能作行标识（有空值、重复或非整数），保留为“%2”").arg(name, target)
                          : QStringLiteral("保留本程序不用的列“%1”").arg(name));
    }
    // The rows go into a table of a passing name first; the earlier table is dropped only once
    // they are copied, which also frees its name for the rename.
    const QString fresh = record.name + QStringLiteral("_接管中");
    db.query(QStringLiteral("DROP TABLE IF EXISTS %1").arg(db.id(fresh)));
    db.query(QStringLiteral("CREATE TABLE %1 (%2)").arg(db.id(fresh), defs.join(QStringLiteral(", "))));
    // The order matters when the identity is numbered anew: rows with rowid 3, 5 and 9 become 1, 2
    // and 3.
    db.query(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                 .arg(db.id(fresh), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), db.id(record.name)));
    db.query(QStringLiteral("DROP TABLE %1").arg(db.id(record.name)));
    db.query(schema::renameTableStatement(fresh, record.name, Engine::Sqlite));
    if (!identity.isEmpty())
        rep.did << (keepNumbers ? QStringLiteral("“%1”的原有编号成为行标识").arg(identity)
                                : QStringLiteral("加行标识“%1”，按原有顺序编号").arg(identity));
}

// PostgreSQL and SQL Server change the table in place.
void alterInPlace(const Db& db, const schema::Table& record, TableReport& rep)
{
    const QString identity = record.identityColumn();
    QSqlRecord rec = columnsOf(db, record.name);
    // A column that already is the table's identity is left alone.
    if (!identity.isEmpty() && !db.isIdentity(record.name, identity)) {
        const QString stored = storedName(rec, identity);
        const QStringList make = schema::makeIdentityStatements(record.name, identity, db.engine());
        // The earlier numbers stay only if the column exists, the engine has statements to convert
        // it and its values qualify. If one of these fails, an existing column is renamed and a
        // new identity added.
        if (!stored.isEmpty() && !make.isEmpty() && usableAsIdentity(db, record.name, identity)) {
            for (const QString& s : make)
                db.query(s);
            rep.did << QStringLiteral("“%1”的原有编号成为行标识").arg(identity);
        } else {
            // The rename has to come before the new identity is added, as a table can't have two
            // columns of one name.
            if (!stored.isEmpty()) {
                db.query(schema::renameColumnStatement(record.name, stored, keptName(identity), db.engine()));
                rep.did << QStringLiteral("原“%1”保留为“%2”").arg(identity, keptName(identity));
            }
            db.query(schema::addIdentityStatement(record.name, *record.column(identity), db.engine()));
            rep.did << QStringLiteral("加行标识“%1”，按原有顺序编号").arg(identity);
        }
        // The column list was read before the changes to the identity, so it is read again before
        // the other columns are matched against it.
        rec = columnsOf(db, record.name);
    }
    for (const schema::Column& c : record.columns) {
        if (c.type == ColType::Identity)
            continue;
        const QString stored = storedName(rec, c.name);
        if (stored.isEmpty()) {
            db.query(schema::addColumnStatement(record.name, c, db.engine()));
            rep.did << QStringLiteral("加列“%1”").arg(c.name);
            continue;
        }
        // A whole-number column that this program keeps fractions in is
        // widened, every value kept (the day's expense of the cash journal).
        const int type = rec.field(stored).metaType().id();
        if (c.type == ColType::Float && (type == QMetaType::Int || type == QMetaType::LongLong)) {
            db.query(schema::changeColumnTypeStatement(record.name, c, db.engine()));
            rep.did << QStringLiteral("整数列“%1”改为可存小数的数字列，数值不变").arg(c.name);
        }
        // Reached only by columns that were there before; one added above has already gone on to
        // the next round.
        if (const QString def = schema::setDefaultStatement(record.name, c, db.engine()); !def.isEmpty())
            db.query(def);
    }
}

void adoptTable(const Db& db, const schema::Table& record, TableReport& rep)
{
    if (db.engine() == Engine::Sqlite) {
        const QSqlRecord rec = columnsOf(db, record.name);
        const QString identity = record.identityColumn();
        // On SQLite a rebuild is needed when the identity is lacking or when another column is
        // missing; the two are tested apart because the missing columns are also reported by name.
        bool complete = identity.isEmpty() || db.isIdentity(record.name, identity);
        QStringList missing;
        for (const schema::Column& c : record.columns)
            if (c.type != ColType::Identity && storedName(rec, c.name).isEmpty())
                missing << QStringLiteral("加列“%1”").arg(c.name);
        // Defaults come with the rebuild; a table that has everything keeps its own.
        if (!complete || !missing.isEmpty()) {
            // Reported here because rebuildSqlite() creates these columns without mentioning them.
            rep.did << missing;
            rebuildSqlite(db, record, rep);
        }
    } else {
        alterInPlace(db, record, rep);
    }
    // Indexes come last: dropping a table in SQLite drops its indexes too, and they may cover
    // columns that were only just added.
    const QStringList plain = createMissingIndexes(db, record);
    for (const QString& name : plain)
        rep.found << QStringLiteral("唯一索引 %1 的列有重复值，改建为普通索引").arg(name);
    if (!record.indexes.isEmpty())
        rep.did << QStringLiteral("建索引 %1 个").arg(record.indexes.size());
}

int carryPasswords(const Db& db)
{
    int carried = 0;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT id, 口令 FROM 系统人员"))) {
        const QString earlier = r.value(QStringLiteral("口令")).toString();
        // Passwords that already begin with one of the two hash markers are left alone, since
        // hashing a hash would shut the user out.
        if (earlier.trimmed().startsWith(QStringLiteral("$argon2")) || earlier.trimmed().startsWith(passwords::EarlierFormMarker))
            continue;
        db.exec(QStringLiteral("UPDATE 系统人员 SET 口令 = ? WHERE id = ?"), {carriedPassword(earlier), r.value(QStringLiteral("id"))});
        ++carried;
    }
    return carried;
}

// Letter case is ignored because PostgreSQL reports unquoted Latin names in lower case.
bool listed(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Gives the hash to store for a password in the earlier encoding. An empty one stays empty and is
// not turned into the hash of an empty text.
QString carriedPassword(const QString& earlierText)
{
    const QString t = earlierText.trimmed();
    if (t.isEmpty())
        return {};
    const QString plain = passwords::DecodePwd(t);
    // Encoding the decoded text again shows whether the decoding was faithful. If it gives the
    // same text, the plain password is hashed; if not, the encoded text itself goes through
    // hashEarlierForm(), so no wrongly decoded password is stored.
    if (passwords::EncodePwd(plain) == t)
        return passwords::hash(plain);
    return passwords::hashEarlierForm(t);
}

// Sorts the tables into those of the schema, with their row counts, and the rest; it only reads,
// so it can run before the user has agreed to anything.
Findings inspect(const Db& db)
{
    Findings f;
    f.earlier = isEarlierLayout(db);
    const QStringList existing = db.qdb().tables(QSql::Tables);
    QStringList known;
    for (const schema::Table& t : schema::allTables()) {
        if (!listed(existing, t.name))
            continue;
        known << t.name.toLower();
        f.tables << TableFinding{t.name, db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db.id(t.name))).toLongLong()};
    }
    // Known names were stored in lower case, hence the same folding here. Tables beginning with
    // fts_ or sqlite_ are left out of the list shown to the user; the latter prefix is reserved
    // for SQLite itself.
    for (const QString& name : existing)
        if (!known.contains(name.toLower()) && !name.startsWith(QStringLiteral("fts_")) &&
            !name.startsWith(QStringLiteral("sqlite_")))
            f.others << name;
    return f;
}

// Words the findings for the question to the user. Seven tables give lines of 3, 3 and 1, as mid()
// stops at the end of the list.
QString foundText(const Findings& findings)
{
    QStringList lines;
    qint64 total = 0;
    for (const TableFinding& t : findings.tables) {
        lines << QStringLiteral("%1：%2 行").arg(t.table).arg(t.rows);
        total += t.rows;
    }
    QString text = QStringLiteral("共 %1 个数据表，%2 行：\n").arg(findings.tables.size()).arg(total);
    // Three to a line keeps the question within a screen.
    for (int i = 0; i < lines.size(); i += 3)
        text += lines.mid(i, 3).join(QStringLiteral("；")) + QLatin1Char('\n');
    if (!findings.others.isEmpty())
        text += QStringLiteral("本程序不认识的数据表（保持原样）：") + findings.others.join(QStringLiteral("、")) + QLatin1Char('\n');
    return text;
}

Report adopt(const Db& db, const std::function<void(int, int, const QString&)>& progress)
{
    Report report;
    db.transaction(
        [&] {
            // Asked again inside the transaction, because the database may have changed since
            // inspect() looked at it.
            if (!isEarlierLayout(db))
                throw DbError(QStringLiteral("数据库不是（或已不再是）早期程序的数据库，未作任何改动。"));
            const QStringList existing = db.qdb().tables(QSql::Tables);
            // Holds addresses of entries in schema::allTables(), so that list has to stay in place
            // until the loop below is done.
            QList<const schema::Table*> present;
            for (const schema::Table& t : schema::allTables())
                if (listed(existing, t.name))
                    present << &t;
            // Counts finished tables for the progress display: with three tables the calls report
            // 0, 1 and 2 of 3, and the closing call after the passwords 3 of 3 with an empty name.
            int done = 0;
            for (const schema::Table* t : present) {
                if (progress)
                    progress(done++, present.size(), t->name);
                TableReport rep;
                rep.table = t->name;
                // Sums and findings must be taken before adoptTable(), as they describe the rows
                // as they came.
                totals(db, *t, rep.rowsBefore, rep.sumsBefore);
                rep.found = findRows(db, *t);
                adoptTable(db, *t, rep);
                totals(db, *t, rep.rowsAfter, rep.sumsAfter);
                bool same = rep.rowsAfter == rep.rowsBefore && rep.sumsAfter.size() == rep.sumsBefore.size();
                for (int i = 0; same && i < rep.sumsBefore.size(); ++i)
                    same = sameSum(rep.sumsBefore[i].second, rep.sumsAfter[i].second);
                // Throwing leaves the transaction's body, so the tables adopted before this one
                // are undone with it.
                if (!same)
                    throw DbError(QStringLiteral("接管数据表“%1”后行数或金额合计与原来不符，已全部撤销，数据库未作任何改动。")
                                      .arg(t->name));
                report.tables << rep;
            }
            // Has to follow the table loop: carryPasswords() addresses each row by id, a column
            // that an earlier table may have gained only there.
            if (listed(existing, QStringLiteral("系统人员")))
                report.general << QStringLiteral("用户口令 %1 个由早期的编码转为本程序的口令散列，早期的口令文字不再保存")
                                      .arg(carryPasswords(db));
            if (progress)
                progress(present.size(), present.size(), QString());
            // The version is recorded before ensureSchema() runs, so that call meets a database
            // already marked as current.
            const schema::Table& versions = schema::versionTable();
            for (const QString& s : schema::createStatements(versions, db.engine()))
                db.query(s);
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(db.id(versions.name), db.id(schema::VersionColumn)),
                    {schema::currentVersion()});
            // Taken between the version table and ensureSchema(), so that comparing against it
            // afterwards tells which tables were newly made.
            const QStringList before = db.qdb().tables(QSql::Tables);
            // The tables the database lacks, this program's own among them, as a new database gets them.
            ensureSchema(db);
            QStringList made;
            for (const schema::Table& t : schema::allTables())
                if (!listed(before, t.name) && t.name != versions.name)
                    made << t.name;
            if (!made.isEmpty())
                report.general << QStringLiteral("新建本程序的数据表：") + made.join(QStringLiteral("、"));
            report.general << QStringLiteral("数据库版本记为 %1").arg(schema::currentVersion());
        },
        QStringLiteral("schema"));
    return report;
}

QString Report::text(const QString& heading) const
{
    QString out = heading + QLatin1Char('\n');
    // The clock is read when the text is built, so the time fits the takeover only if this is
    // called right after adopt().
    out += QStringLiteral("接管时间：%1\n\n").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (const TableReport& t : tables) {
        out += QStringLiteral("【%1】 接管前 %2 行，接管后 %3 行\n").arg(t.table).arg(t.rowsBefore).arg(t.rowsAfter);
        for (int i = 0; i < t.sumsBefore.size() && i < t.sumsAfter.size(); ++i)
            out += QStringLiteral("  “%1”合计：接管前 %2，接管后 %3\n")
                       .arg(t.sumsBefore[i].first, QString::number(t.sumsBefore[i].second, 'f', 2),
                            QString::number(t.sumsAfter[i].second, 'f', 2));
        for (const QString& s : t.found)
            out += QStringLiteral("  发现：") + s + QLatin1Char('\n');
        for (const QString& s : t.did)
            out += QStringLiteral("  处理：") + s + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    for (const QString& s : general)
        out += s + QLatin1Char('\n');
    out += QStringLiteral("所有行和数值均按原样保留；有空值的行可在“数据修复”中查看。\n");
    return out;
}

// A database called sales gives 数据库接管记录-sales.txt. An empty name, or one that is not a plain file
// name, is replaced by pet_data, so that the name can't lead out of the program folder.
QString summaryFile(const ConnectionSettings& dbSettings)
{
    QString name = dbSettings.database.trimmed().isEmpty() ? QStringLiteral("pet_data") : dbSettings.database.trimmed();
    if (!isPlainFileName(name))
        name = QStringLiteral("pet_data");
    return programPath(QStringLiteral("数据库接管记录-%1.txt").arg(name));
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write leaves
// an earlier record whole. The result of write() needs no test, since commit() returns false after
// a write error.
bool writeSummary(const QString& file, const QString& text)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

}  // namespace cc::adoption
