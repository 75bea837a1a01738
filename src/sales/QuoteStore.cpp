/*
 * Builds a quotation in the scratch table lsbjd and reads back what is stored or being collected.
 * Products enter through addScratch, which copies them from pet, and copyScratchToLines appends
 * the collected rows to 报价产品明细. Both tables share the column list of lineColumns, from which the
 * copying, listing and printing statements are put together. The product lookups by 编号 take the
 * lowest id when several rows match.
 */
#include "sales/QuoteStore.h"

namespace cc {

const QStringList& QuoteStore::lineColumns()
{
    // The names are joined into SQL text as they stand, so each must exist in both 报价产品明细 and
    // lsbjd.
    static const QStringList columns = {QStringLiteral("单号"),   QStringLiteral("编号"), QStringLiteral("品名"),
                                        QStringLiteral("规格"),   QStringLiteral("装箱率"), QStringLiteral("单价"),
                                        QStringLiteral("单位"),   QStringLiteral("外箱尺码"), QStringLiteral("备注")};
    return columns;
}

void QuoteStore::clearScratch() const { db_.exec(QStringLiteral("DELETE FROM lsbjd")); }

bool QuoteStore::addScratch(const QString& quoteNo, const QVariant& productId) const
{
    bool added = false;
    // The duplicate check and the insert share one transaction. The early return leaves only the
    // lambda, so added stays false and the caller learns that nothing was inserted.
    db_.transaction([&] {
        const QVariantMap product = db_.firstRow(
            QStringLiteral("SELECT 编号, 品名, 规格, 单价, 单位 FROM pet WHERE id = ?"), {productId});
        if (product.isEmpty())
            throw DbError(QStringLiteral("产品已不存在"));
        const QString number = product.value(QStringLiteral("编号")).toString();
        // The check covers the whole scratch list, whatever 单号 its rows carry.
        if (db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM lsbjd WHERE 编号 = ?")), {number}).isValid())
            return;
        // The number goes in with the line itself.
        QVariantMap line = product;
        line.insert(QStringLiteral("单号"), quoteNo);
        db_.insert(QStringLiteral("lsbjd"), line);
        added = true;
    });
    return added;
}

void QuoteStore::removeScratch(const QVariant& lineId) const
{
    db_.exec(QStringLiteral("DELETE FROM lsbjd WHERE id = ?"), {lineId});
}


QList<QVariantMap> QuoteStore::scratchLines() const
{
    return db_.rows(QStringLiteral("SELECT ") + lineColumns().join(QLatin1Char(',')) +
                    QStringLiteral(" FROM lsbjd ORDER BY id"));
}

// The same column string serves the INSERT and the SELECT, so values land in their own columns.
// The scratch rows are not deleted here; a second call would append them again unless clearScratch
// ran between.
void QuoteStore::copyScratchToLines() const
{
    const QString columns = lineColumns().join(QLatin1Char(','));
    db_.transaction([&] {
        db_.exec(QStringLiteral("INSERT INTO 报价产品明细 (") + columns + QStringLiteral(") SELECT ") + columns +
                 QStringLiteral(" FROM lsbjd ORDER BY id"));
    });
}

QVariantMap QuoteStore::header(const QString& quoteNo) const
{
    return db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 公司名称, 交货地点 FROM 报价单 WHERE 单号 = ? ORDER BY id")),
        {quoteNo});
}

// The ids come from two tables and cannot be compared, so 来源 sorts first: stored ids 40 and 41
// print before scratch id 3.
QString QuoteStore::reportStatement()
{
    const QString columns = lineColumns().join(QLatin1Char(','));
    return QStringLiteral("SELECT ") + columns + QStringLiteral(", 0 AS 来源, id FROM 报价产品明细 WHERE 单号 = ?") +
           QStringLiteral(" UNION ALL SELECT ") + columns + QStringLiteral(", 1 AS 来源, id FROM lsbjd WHERE 单号 = ?") +
           QStringLiteral(" ORDER BY 来源, id");
}

QVariant QuoteStore::productIdEqual(const QString& number) const
{
    return db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM pet WHERE 编号 = ? ORDER BY id")), {number});
}

QString QuoteStore::productIdContainingSql(const QString& text, QVariantList& params) const
{
    // An empty condition means no restriction, so the first product of the table is taken.
    const QString where = db_.contains(QStringLiteral("pet"), QStringLiteral("编号"), text, params);
    return db_.firstRowOnly(where.isEmpty() ? QStringLiteral("SELECT id FROM pet ORDER BY id")
                                            : QStringLiteral("SELECT id FROM pet WHERE ") + where + QStringLiteral(" ORDER BY id"));
}

QVariant QuoteStore::productIdContaining(const QString& text) const
{
    QVariantList params;
    const QString sql = productIdContainingSql(text, params);
    return db_.scalar(sql, params);
}

}  // namespace cc
