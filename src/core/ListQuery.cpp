/*
 * Assembles SELECT statements from the stored parts of a list. The builder calls only fill fields;
 * each statement method then joins select list, FROM, WHERE and, where wanted, ORDER BY, and
 * appends the bound values to the caller's list. Placeholders are positional, so values must be
 * appended in the order their marks appear: the conditions' first, then the excluded identities.
 * identityColumn steers much of this: it breaks ties in the order, names the hidden column and
 * makes exclusion possible.
 */
#include "core/ListQuery.h"

#include "core/Db.h"

namespace cc {

const QString ListQuery::RowIdColumn = QStringLiteral("cc_row_id");

ListQuery ListQuery::from(const QString& table, const QString& alias)
{
    ListQuery q;
    q.table = table;
    q.alias = alias;
    return q;
}

ListQuery& ListQuery::select(const QStringList& cols)
{
    columns = cols;
    return *this;
}

ListQuery& ListQuery::join(const QString& t, const QString& a, const QString& on)
{
    joins << Join{QStringLiteral("JOIN"), t, a, on};
    return *this;
}

ListQuery& ListQuery::leftJoin(const QString& t, const QString& a, const QString& on)
{
    joins << Join{QStringLiteral("LEFT JOIN"), t, a, on};
    return *this;
}

ListQuery& ListQuery::where(const QString& condition, const QVariantList& values)
{
    // A blank condition drops its values too, or later marks would be bound to the wrong ones.
    if (!condition.trimmed().isEmpty()) {
        conditions << condition;
        params += values;
    }
    return *this;
}

ListQuery& ListQuery::orderBy(const QStringList& terms)
{
    order = terms;
    return *this;
}

ListQuery& ListQuery::distinct()
{
    distinctRows = true;
    return *this;
}

QString ListQuery::identityColumn() const
{
    // Comes before the explicit identity: a distinct row may stand for several stored rows, so no
    // one identity fits it.
    if (distinctRows)
        return {};
    if (!identity.isEmpty())
        return identity;
    const schema::Table* t = schema::findTable(table);
    if (!t || t->identityColumn().isEmpty())
        return {};
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + t->identityColumn();
}

QString ListQuery::fromClause(const Db& db) const
{
    // The table name is quoted for the engine, while the alias goes in as it is, matching its bare
    // use in columns and conditions.
    const auto named = [&db](const QString& t, const QString& a) {
        return a.isEmpty() ? db.id(t) : db.id(t) + QLatin1Char(' ') + a;
    };
    QString sql = QStringLiteral(" FROM ") + named(table, alias);
    for (const Join& j : joins)
        sql += QLatin1Char(' ') + j.kind + QLatin1Char(' ') + named(j.table, j.alias) + QStringLiteral(" ON ") + j.on;
    return sql;
}

QString ListQuery::whereClause(const QStringList& extra) const
{
    QStringList all;
    // The parentheses keep an OR inside its own condition, as AND binds tighter.
    for (const QString& c : conditions + extra)
        all << QLatin1Char('(') + c + QLatin1Char(')');
    return all.isEmpty() ? QString() : QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
}

namespace {
QString selectList(const ListQuery& q)
{
    return (q.distinctRows ? QStringLiteral("DISTINCT ") : QString()) +
           (q.columns.isEmpty() ? QStringLiteral("*") : q.columns.join(QStringLiteral(", ")));
}
// Appends to params as it writes the marks, so the conditions' values must already be there.
QString idList(const QVariantList& ids, QVariantList& params)
{
    QStringList marks;
    for (const QVariant& id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return marks.join(QLatin1Char(','));
}
}  // namespace

QStringList ListQuery::uniqueOrder() const
{
    // Pages must line up: rows that share their sort key (customers of one
    // code...) are ordered among themselves by the identity too, or a
    // database free to return such rows in any order shows one twice and
    // skips another when the list is scrolled.
    const QString id = identityColumn();
    if (distinctRows && !columns.isEmpty())
        return order + columns;  // every column together tells distinct rows apart
    if (id.isEmpty())
        return order;
    // For "o.id" this is "id". A bare term counts as the identity only without an alias; otherwise
    // it might name a joined table's column.
    const QString bare = id.section(QLatin1Char('.'), -1);
    for (const QString& term : order) {
        // The first word of the term, so "o.id DESC" is compared as "o.id".
        const QString column = term.trimmed().section(QLatin1Char(' '), 0, 0);
        if (column.compare(id, Qt::CaseInsensitive) == 0 ||
            (alias.isEmpty() && column.compare(bare, Qt::CaseInsensitive) == 0))
            return order;  // the identity already decides
    }
    return order + QStringList{id};
}

QString ListQuery::selectSql(const Db& db, QVariantList& out) const
{
    const QStringList by = uniqueOrder();
    out += params;
    return QStringLiteral("SELECT ") + selectList(*this) + fromClause(db) + whereClause({}) +
           (by.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", ")));
}


// A distinct list without named columns is not unique: uniqueOrder then has nothing to add.
bool ListQuery::hasUniqueOrder() const { return !identityColumn().isEmpty() || (distinctRows && !columns.isEmpty()); }

namespace {
// One order term turned round: "a" and "a ASC" become "a DESC", "a DESC"
// becomes "a". Every engine puts NULLs at the opposite end then too.
QString turned(const QString& term)
{
    // The NULLS suffix is handled first because it hides the direction before it: "a DESC NULLS
    // LAST" recurses on "a DESC", gets "a" and ends as "a NULLS FIRST".
    QString t = term.trimmed();
    // Where the NULLs go is named: they go to the other end.
    for (const auto& [from, to] : {std::pair{QStringLiteral(" NULLS FIRST"), QStringLiteral(" NULLS LAST")},
                                   std::pair{QStringLiteral(" NULLS LAST"), QStringLiteral(" NULLS FIRST")}})
        if (t.endsWith(from, Qt::CaseInsensitive))
            return turned(t.chopped(from.size())) + to;
    if (t.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive))
        return t.chopped(5).trimmed();
    if (t.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive))
        return t.chopped(4).trimmed() + QStringLiteral(" DESC");
    return t + QStringLiteral(" DESC");
}
}  // namespace

QString ListQuery::pageSql(const Db& db, int offset, int limit, const QVariantList& excluded, QVariantList& out,
                           bool reversed) const
{
    const QString id = identityColumn();
    QString sql = QStringLiteral("SELECT ") + selectList(*this);
    if (!id.isEmpty())
        sql += QStringLiteral(", ") + id + QStringLiteral(" AS ") + RowIdColumn;
    sql += fromClause(db);
    out += params;
    QStringList extra;
    // Without an identity the excluded rows cannot be named and the list is ignored. The condition
    // goes last in WHERE, matching its values' place after params.
    if (!excluded.isEmpty() && !id.isEmpty())
        extra << id + QStringLiteral(" NOT IN (") + idList(excluded, out) + QLatin1Char(')');
    sql += whereClause(extra);
    QStringList by = uniqueOrder();
    // Every term is turned, tie-breakers included; otherwise rows sharing a sort key would not
    // come in exact reverse.
    if (reversed)
        for (QString& term : by)
            term = turned(term);
    if (db.engine() == Engine::SqlServer) {
        // SQL Server accepts OFFSET only after an ORDER BY, so a list without an order sorts by a
        // constant.
        sql += QStringLiteral(" ORDER BY ") + (by.isEmpty() ? QStringLiteral("(SELECT NULL)") : by.join(QStringLiteral(", ")));
        // arg() works on this literal alone, so a "%1" within the conditions' text is left
        // untouched.
        sql += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(limit);
    } else {
        if (!by.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    }
    return sql;
}

QString ListQuery::unorderedSql(const Db& db, const QStringList& expressions, QVariantList& out) const
{
    out += params;
    const QString of = expressions.join(QStringLiteral(", "));
    // The distinct rows are formed inside first, so a SUM or COUNT sees each once. The expressions
    // must then name the inner query's output columns, as aliases such as "o." are not visible
    // outside it.
    if (distinctRows)
        return QStringLiteral("SELECT ") + of + QStringLiteral(" FROM (SELECT ") + selectList(*this) + fromClause(db) +
               whereClause({}) + QStringLiteral(") d");
    return QStringLiteral("SELECT ") + of + fromClause(db) + whereClause({});
}

QString ListQuery::countSql(const Db& db, const QVariantList& excluded, QVariantList& out) const
{
    out += params;
    QStringList extra;
    const QString id = identityColumn();
    // Leaves out the same rows as pageSql, so the count and the page offsets agree.
    if (!excluded.isEmpty() && !id.isEmpty())
        extra << id + QStringLiteral(" NOT IN (") + idList(excluded, out) + QLatin1Char(')');
    if (distinctRows)
        return QStringLiteral("SELECT COUNT(*) FROM (SELECT ") + selectList(*this) + fromClause(db) +
               whereClause(extra) + QStringLiteral(") d");
    return QStringLiteral("SELECT COUNT(*)") + fromClause(db) + whereClause(extra);
}

// Needs a list whose identityColumn() is not empty, as the name goes straight into the text.
// params is not appended, since the conditions and their marks are absent; id is the one value
// bound.
QString ListQuery::rowSql(const Db& db, const QVariant& id, QVariantList& out) const
{
    const QString idCol = identityColumn();
    out << id;
    return QStringLiteral("SELECT ") + selectList(*this) + QStringLiteral(", ") + idCol + QStringLiteral(" AS ") +
           RowIdColumn + fromClause(db) + QStringLiteral(" WHERE ") + idCol + QStringLiteral(" = ?");
}

}  // namespace cc
