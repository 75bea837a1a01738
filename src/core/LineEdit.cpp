/*
 * Stores one typed cell of a line that is still open and checks the line's amount afterwards.
 * Column and value are settled before the transaction; inside it the guarded update runs first,
 * then the row is read back so the check sees the new value beside the unchanged ones. A throw
 * from the lambda has to undo the update.
 */
#include "core/LineEdit.h"

#include <QStringList>

#include "core/ColumnRules.h"
#include "core/Numbers.h"
#include "core/Outcome.h"

namespace cc::lines {

bool isProtected(const QString& column)
{
    static const QStringList names{QStringLiteral("CK"), QStringLiteral("审核人"), QStringLiteral("是否开单"),
                                   QStringLiteral("凭证号")};
    return names.contains(column, Qt::CaseInsensitive);
}

void editUnreviewed(const Db& db, const QString& table, const QVariant& id, const QString& column,
                    const QVariant& typed)
{
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    // An unknown table also leaves c null and is refused here.
    if (!c || c->type == schema::ColType::Identity || isProtected(c->name))
        throw DbError(QStringLiteral("此列不能修改：") + column);
    const QVariant value = rules::storable(*c, typed);
    // The column of the line's quantity, and whether a commission is paid on it.
    const QString quantity = t->column(QStringLiteral("加工数量")) ? QStringLiteral("加工数量") : QStringLiteral("数量");
    const bool commission = t->column(QStringLiteral("提成")) != nullptr;
    db.transaction([&] {
        // The open test sits in the UPDATE itself, leaving no gap between check and write; NULL
        // flags count as 0.
        if (db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND COALESCE(CK, 0) = 0 AND COALESCE(是否开单, 0) = 0")
                        .arg(db.id(t->name), db.id(c->name), db.id(t->identityColumn())),
                    {value, id}) == 0)
            throw Refused{};
        const QVariantMap row = db.firstRow(
            QStringLiteral("SELECT %1 AS q, 单价 AS p%2 FROM %3 WHERE %4 = ?")
                .arg(db.id(quantity), commission ? QStringLiteral(", 提成 AS c") : QString(), db.id(t->name),
                     db.id(t->identityColumn())),
            {id});
        const double q = row.value(QStringLiteral("q")).toDouble();
        const double p = row.value(QStringLiteral("p")).toDouble();
        // Without a 提成 column the map has no "c" and this reads 0. Quantity 10, price 2.5 and
        // commission 0.5 are checked as amount(10, 3).
        const double k = row.value(QStringLiteral("c")).toDouble();
        if (!num::amount(q, p + k))
            throw DbError(rules::message(*c), RefusedInputCode);
    });
}

}  // namespace cc::lines
