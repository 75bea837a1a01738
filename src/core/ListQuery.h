#pragma once
// What a list shows, given as its parts rather than as statement text: the
// columns, the table with its alias and joins, the conditions with their
// bound values, the order and the identity column the rows are told apart
// (and written) by. From these parts the list builds its page, count and
// row statements for each engine without ever taking a statement apart.
//
//     ListQuery::from(QStringLiteral("订单"), QStringLiteral("o"))
//         .select({QStringLiteral("o.*"), QStringLiteral("k.公司名称")})
//         .leftJoin(QStringLiteral("petkh"), QStringLiteral("k"), QStringLiteral("k.客户编号 = o.客户编号"))
//         .where(QStringLiteral("o.单号 = ?"), {orderNo})
//         .orderBy({QStringLiteral("o.单号")});
//
// Table names come from the table records (quoted for the engine); columns,
// join conditions and order terms are the window's own fixed text; values
// are always bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "schema/Schema.h"

namespace cc {

class Db;

struct ListQuery {
    struct Join {
        QString kind;  // "JOIN" or "LEFT JOIN"
        QString table;
        QString alias;
        QString on;
    };

    QStringList columns;  // select list; empty: every column ("*")
    QString table;
    QString alias;
    QList<Join> joins;
    QStringList conditions;  // joined by AND, each in parentheses
    QVariantList params;     // bound values of the conditions, in their order
    QStringList order;       // order terms, "o.单号", "k.公司名称 DESC"
    QString identity;        // identity column; empty: the table record's, by the alias
    bool distinctRows = false;  // SELECT DISTINCT: rows have no identity then

    static ListQuery from(const QString& table, const QString& alias = {});
    ListQuery& select(const QStringList& cols);
    ListQuery& join(const QString& table, const QString& alias, const QString& on);
    ListQuery& leftJoin(const QString& table, const QString& alias, const QString& on);
    // An empty condition adds nothing (a search box left empty).
    ListQuery& where(const QString& condition, const QVariantList& values = {});
    ListQuery& orderBy(const QStringList& terms);
    // Each distinct row once (a pick list of remembered values). Such a list
    // has no identity: it is read in the order of its columns and not written.
    ListQuery& distinct();

    bool isEmpty() const { return table.isEmpty(); }
    bool operator==(const ListQuery&) const = default;

    // The identity as the statements name it ("o.id"); empty when the table
    // has none (the list is then read in its own order only).
    QString identityColumn() const;

    // ---- statements (values appended to params in their order)
    // The whole list in its order: what a report of the list reads.
    QString selectSql(const Db& db, QVariantList& params) const;
    // One page: the columns plus the identity as the last, hidden column
    // (RowIdColumn), in the list's order made unique by the identity; rows of
    // the identities in excluded are left out.
    // Reversed: the list read from its end (the order turned round), so a
    // page near the end is as near as one at the start; offset then counts
    // from the end and the rows come last first.
    QString pageSql(const Db& db, int offset, int limit, const QVariantList& excluded, QVariantList& params,
                    bool reversed = false) const;
    // Whether the order tells every row apart (the identity, or every column
    // of a distinct list): only then is the list the same read from its end.
    bool hasUniqueOrder() const;
    // How many rows the list has, the excluded ones left out.
    QString countSql(const Db& db, const QVariantList& excluded, QVariantList& params) const;
    // The given expressions over the list's rows, in no order: aggregates
    // ("COUNT(*)", "SUM(金额)") give one row, columns every row as the
    // database finds it fastest.
    QString unorderedSql(const Db& db, const QStringList& expressions, QVariantList& params) const;
    // The row of one identity as the list shows it (conditions not applied:
    // a row just stored shows even when it does not meet them).
    QString rowSql(const Db& db, const QVariant& id, QVariantList& params) const;

    // Name of the hidden identity column the page and row statements end with.
    static const QString RowIdColumn;

private:
    QString fromClause(const Db& db) const;
    QString whereClause(const QStringList& extra) const;
    QStringList uniqueOrder() const;
};

}  // namespace cc
