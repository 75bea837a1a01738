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

// The sum of a whole-millionths expression over the rows, exact and never
// overflowing however many rows it adds: PostgreSQL and SQL Server add
// integers in decimals of any size; SQLite adds 64-bit integers only, so it
// sums the whole yuan and the millionths below them apart ("yuan:millionths",
// each sum far from the limit: a billion yuan a row leaves room for nine
// billion rows). Read back with millionthsOf().
QString millionthsTotal(const Db& db, const QString& perRow)
{
    switch (db.engine()) {
    case Engine::Postgres:
        return QStringLiteral("CAST(SUM(%1) AS TEXT)").arg(perRow);
    case Engine::SqlServer:
        return QStringLiteral("CAST(SUM(CAST(%1 AS DECIMAL(38, 0))) AS VARCHAR(40))").arg(perRow);
    case Engine::Sqlite:
        break;
    }
    return QStringLiteral("(CAST(SUM((%1) / %2) AS TEXT) || ':' || CAST(SUM((%1) % %2) AS TEXT))").arg(perRow).arg(Scale);
}

// A whole number of any size written in decimal digits (an optional sign;
// a decimal's zero fraction, "12.0", is whole too).
num::Wide wholeOf(QStringView text, bool* ok)
{
    *ok = false;
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (const QChar c : text.mid(point + 1))
            if (c != QLatin1Char('0'))
                return 0;
        text = text.left(point);
    }
    if (text.isEmpty() || text.size() > 36)
        return 0;
    num::Wide v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        v = v * 10 + (c.unicode() - '0');
    }
    *ok = true;
    return negative ? -v : v;
}

// A line's amount in whole millionths, rounded half up to the fen as
// num::amount books it: quantity × price in millionths, then to the fen.
QString lineAmountMillionths(const Db& db, const VoucherKind& kind)
{
    QString price = millionths(db, QStringLiteral("单价"));
    if (kind.withBonus)
        price = QStringLiteral("(%1 + %2)").arg(price, millionths(db, QStringLiteral("提成")));
    const QString quantity = millionths(db, kind.quantityColumn);
    // price × quantity in millionths is price × whole part + price × fraction
    // / Scale, both of one sign, so only the second is rounded; no product
    // leaves 64 bits below prices of nine million.
    const QString whole = QStringLiteral("(%1 / %2)").arg(quantity).arg(Scale);
    const QString part = QStringLiteral("(%1 % %2)").arg(quantity).arg(Scale);
    const QString exact =
        QStringLiteral("%1 * %2 + %3").arg(price, whole, millionthsRounded(price + QStringLiteral(" * ") + part));
    // Half up to the fen, halves away from zero.
    const qint64 fen = num::Money::FenUnits;
    return QStringLiteral("((CASE WHEN (%1) >= 0 THEN ((%1) + %2) / %3 ELSE ((%1) - %2) / %3 END) * %3)")
        .arg(exact)
        .arg(fen / 2)
        .arg(fen);
}

}  // namespace

QString moneySum(const Db& db, const QString& column)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("CAST(SUM(%1) AS TEXT)").arg(exactValue(db, column));
    return millionthsTotal(db, millionths(db, column));
}

QString millionthsSum(const Db& db, const QString& column) { return millionthsTotal(db, millionths(db, column)); }

num::Money millionthsOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QString text = value.toString();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false, fractionOk = true;
    num::Wide units = 0;
    if (colon < 0)
        units = wholeOf(text, &ok);
    else
        units = wholeOf(QStringView(text).left(colon), &ok) * Scale +
                wholeOf(QStringView(text).mid(colon + 1), &fractionOk);
    if (!ok || !fractionOk)
        throw DbError(QStringLiteral("合计无法读取：") + text);
    return num::Money::fromUnits(units);
}

QString lineAmountSum(const Db& db, const VoucherKind& kind)
{
    const QString amount = lineAmountMillionths(db, kind);
    if (db.engine() == Engine::Postgres)
        // On PostgreSQL integer arithmetic over a million lines takes a
        // fraction of what decimals take. The sum (a decimal of any size)
        // back in yuan, exactly: a product by 0.000001 keeps every digit.
        return QStringLiteral("CAST(SUM(%1) * 0.000001 AS TEXT)").arg(amount);
    return millionthsTotal(db, amount);
}

QString lineAmountValue(const Db& db, const VoucherKind& kind)
{
    // Whole fen over 100: exact as a decimal, the nearest float elsewhere
    // (read back at its 15 digits, the fen themselves).
    return QStringLiteral("((%1) / %2) / 100.0").arg(lineAmountMillionths(db, kind)).arg(num::Money::FenUnits);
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
    return millionthsOf(value);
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
