#include "administration/RepairStore.h"

#include "schema/Schema.h"

#include <algorithm>

namespace cc::admin {

const QStringList& repairTables()
{
    static const QStringList tables = {QStringLiteral("生产明细账"), QStringLiteral("采购单"), QStringLiteral("库存生产单"),
                                       QStringLiteral("包装明细")};
    return tables;
}

namespace {

const schema::Table* repairRecord(const QString& table)
{
    return repairTables().contains(table) ? schema::findTable(table) : nullptr;
}

}  // namespace

QStringList repairColumns(const QString& table)
{
    const schema::Table* t = repairRecord(table);
    return t ? t->columnNames() : QStringList{};
}

QString repairColumn(const QString& table, const QString& typed)
{
    const schema::Table* t = repairRecord(table);
    if (!t || typed.trimmed().isEmpty())
        return {};
    const schema::Column* c = t->column(typed.trimmed());
    return c ? c->name : QString();
}

ListQuery emptyRowsQuery(const Db& db, const QString& table, const QString& column)
{
    return ListQuery::from(table).where(db.id(column) + QStringLiteral(" IS NULL")).orderBy({QStringLiteral("id")});
}

RepairDeleted deleteEmptyRows(const Db& db, const QString& table, const QString& column, const QVariantList& ids)
{
    const schema::Table* t = repairRecord(table);
    const QString col = repairColumn(table, column);
    RepairDeleted result;
    if (!t || col.isEmpty()) {
        result.kept = int(ids.size());
        return result;
    }
    QString sql = QStringLiteral("DELETE FROM %1 WHERE id = ? AND %2 IS NULL").arg(db.id(t->name), db.id(col));
    // A reviewed line is on its way to a voucher, an issued one is on a
    // voucher and its payable: both stay.
    for (const QString& flag : {QStringLiteral("CK"), QStringLiteral("是否开单")})
        if (t->column(flag))
            sql += QStringLiteral(" AND (%1 IS NULL OR %1 <> 1)").arg(db.id(flag));
    // Row by row in id order, the order every writer of several lines
    // locks them in: a review of some of them waits instead of deadlocking.
    QVariantList sorted = ids;
    std::sort(sorted.begin(), sorted.end(), [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
    db.transaction([&] {
        result = {};
        for (const QVariant& id : sorted)
            result.deleted += db.exec(sql, {id});
        result.kept = int(ids.size()) - result.deleted;
    });
    return result;
}

}  // namespace cc::admin
