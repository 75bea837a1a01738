#include "vouchers/VoucherListStore.h"
#include "core/BackgroundRead.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace cc::vouchers {

namespace {

constexpr qint64 Scale = num::Money::Scale;

// A stored value as whole millionths, the float scaled and rounded: every
// amount of at most six decimals below a billion yuan lies within a
// thousandth of its millionths there, and num::Money reads it as those.
QString millionths(const Db& db, const QString& column)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * %2) AS BIGINT)").arg(db.id(column)).arg(Scale);
}

// A stored value at six decimals. PostgreSQL turns a float into a decimal
// of 15 significant digits, as num::Money reads it, and rounds decimals half
// away from zero; SQLite gets whole millionths.
QString exactValue(const Db& db, const QString& column)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("ROUND(CAST(COALESCE(%1, 0) AS NUMERIC), 6)").arg(db.id(column));
    return millionths(db, column);
}

// a / Scale rounded half away from zero, in whole numbers (division truncates).
QString millionthsRounded(const QString& a)
{
    return QStringLiteral("(CASE WHEN (%1) >= 0 THEN ((%1) + %2) / %3 ELSE ((%1) - %2) / %3 END)")
        .arg(a)
        .arg(Scale / 2)
        .arg(Scale);
}

QString summed(const Db& db, const QString& expr)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("CAST(SUM(%1) AS TEXT)").arg(expr);
    return QStringLiteral("SUM(%1)").arg(expr);
}

}  // namespace

QString moneySum(const Db& db, const QString& column) { return summed(db, exactValue(db, column)); }

QString millionthsSum(const Db& db, const QString& column)
{
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(millionths(db, column));
}

num::Money millionthsOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    return num::Money::fromUnits(value.toLongLong());
}

QString lineAmountSum(const Db& db, const VoucherKind& kind)
{
    // Whole millionths on every engine: on PostgreSQL integer arithmetic
    // over a million lines takes a fraction of what decimals take, and the
    // total is the same (each value at six decimals, each product rounded
    // half away from zero at six decimals).
    QString price = millionths(db, QStringLiteral("单价"));
    if (kind.withBonus)
        price = QStringLiteral("(%1 + %2)").arg(price, millionths(db, QStringLiteral("提成")));
    const QString quantity = millionths(db, kind.quantityColumn);
    // price × quantity in millionths is price × whole part + price × fraction
    // / Scale, both of one sign, so only the second is rounded; no product
    // leaves 64 bits below prices of nine million.
    const QString whole = QStringLiteral("(%1 / %2)").arg(quantity).arg(Scale);
    const QString part = QStringLiteral("(%1 % %2)").arg(quantity).arg(Scale);
    const QString amount =
        QStringLiteral("%1 * %2 + %3").arg(price, whole, millionthsRounded(price + QStringLiteral(" * ") + part));
    if (db.engine() == Engine::Postgres)
        // The whole millionths' sum (a decimal of any size) back in yuan,
        // exactly: a product by 0.000001 keeps every digit.
        return QStringLiteral("CAST(SUM(%1) * 0.000001 AS TEXT)").arg(amount);
    return summed(db, amount);
}

QString totalsSql(const Db& db, const ListQuery& list, const QStringList& sums, QVariantList& params)
{
    return list.unorderedSql(db, QStringList{QStringLiteral("COUNT(*)")} + sums, params);
}

num::Money sumOf(const Db& db, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (db.engine() == Engine::Postgres)
        return num::Money::fromText(value.toString());
    return num::Money::fromUnits(value.toLongLong());
}

PartedTotals totalsInParts(const Db& db, const ListQuery& list, const QStringList& sums,
                           const std::function<num::Money(const QVariant&)>& readBack,
                           const std::function<bool(qint64, qint64)>& afterPart, const Parting& parting)
{
    // The table's first and last id come from its key at once; the list's
    // own would need a read over its rows before the first part (measured:
    // slower for the whole table and no faster for a period's rows). One
    // part is the list's own statement, no range of ids added (a range could
    // turn PostgreSQL from its parallel reading of the whole table).
    const bool byDays = !parting.dayColumn.isEmpty() && parting.firstDay.isValid() && parting.lastDay.isValid() &&
                        parting.firstDay <= parting.lastDay;
    const QString id = db.id(byDays ? parting.dayColumn : QStringLiteral("id"));
    const QString idOfList = list.alias.isEmpty() ? id : list.alias + QLatin1Char('.') + id;
    bool single = parting.mostParts <= 1;
    qint64 from = 0, span = 0, parts = 1;
    if (byDays) {
        // One part a day at least: a day's rows are read in one statement.
        span = parting.firstDay.daysTo(parting.lastDay) + 1;
        parts = std::clamp<qint64>(span, 1, std::max(parting.mostParts, 1));
        single = single || parts == 1;
    } else {
        QVariant first, last;
        if (!single) {
            first = db.scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(id, db.id(list.table)));
            last = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(id, db.id(list.table)));
        }
        from = first.isNull() ? 0 : first.toLongLong();
        span = last.isNull() ? 0 : last.toLongLong() - from + 1;
        parts = std::clamp<qint64>(span / std::max<qint64>(parting.leastIdsPerPart, 1), 1,
                                   std::max(parting.mostParts, 1));
    }

    // Each part's count and sums, kept by the lane that reads it.
    struct Part {
        qint64 rows = 0;
        QVector<num::Money> sum;
    };
    std::vector<Part> read(static_cast<size_t>(parts));
    auto readPart = [&](const Db& conn, int k) {
        ListQuery part = list;
        if (!single)
            part.where(QStringLiteral("%1 >= ? AND %1 < ?").arg(idOfList),
                       byDays ? QVariantList{parting.firstDay.addDays(span * k / parts),
                                             parting.firstDay.addDays(span * (k + 1) / parts)}
                              : QVariantList{from + span * k / parts, from + span * (k + 1) / parts});
        QVariantList params;
        QSqlQuery q = conn.query(totalsSql(conn, part, sums, params), params);
        if (!q.next())
            throw DbError(q.lastError().text(), q.lastError().nativeErrorCode());
        Part& p = read[static_cast<size_t>(k)];
        p.rows = q.value(0).toLongLong();
        for (int c = 0; c < sums.size(); ++c)
            p.sum << exactly([&] { return readBack(q.value(c + 1)); });
    };

    PartedTotals t;
    t.sums.resize(sums.size());
    if (afterPart && !afterPart(0, parts)) {
        t.stopped = true;
        return t;
    }
    qint64 done = 0;
    const bool whole = BackgroundRead::readParts(db, int(parts), parting.lanes, readPart, [&](int k) {
        const Part& p = read[static_cast<size_t>(k)];
        t.rows += p.rows;
        for (int c = 0; c < sums.size(); ++c)
            t.sums[c] = exactly([&] { return t.sums[c] + p.sum.value(c); });
        ++done;
        return !afterPart || afterPart(done, parts);
    });
    t.stopped = !whole;
    return t;
}

}  // namespace cc::vouchers
