#include "masterdata/PackingStore.h"

#include "core/ColumnRules.h"
#include "core/Numbers.h"

namespace cc::packing {

namespace {
const QString Table = QStringLiteral("包装明细");
const QString LockName = QStringLiteral("包装明细.货号");

void putText(QVariantMap& row, const QString& column, const QString& box)
{
    const QString t = box.trimmed();
    if (!t.isEmpty())
        row.insert(column, t);
}
// The number a box begins with ("12pcs" counts as 12) by its column's rule:
// a number beyond the largest amount, below 0 or a text that is no number is
// refused (包装率 stores "pcs" as 0).
double number(const QString& column, const QString& box)
{
    return rules::number(Table, column, box.trimmed());
}
void putNumber(QVariantMap& row, const QString& column, const QString& box)
{
    // A blank box leaves the column empty.
    if (!box.trimmed().isEmpty())
        row.insert(column, number(column, box));
}
// The least text greater than every text that begins with the prefix (in
// code point order, as the 货号 index sorts): the prefix with its last
// character raised by one; empty when there is none.
QString upperBoundOf(const QString& prefix)
{
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint& last = points.last();
        if (last < 0x10FFFF) {
            ++last;
            if (last >= 0xD800 && last <= 0xDFFF)
                last = 0xE000;  // no text holds a lone surrogate
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
        }
        points.removeLast();
    }
    return {};
}
}  // namespace

QVariantMap newRowValues(const Entry& e)
{
    QVariantMap row;
    row.insert(QStringLiteral("货号"), e.hh.trimmed());
    row.insert(QStringLiteral("包装率"), number(QStringLiteral("包装率"), e.bzl));
    putText(row, QStringLiteral("内包装"), e.nbz);
    putText(row, QStringLiteral("单位"), e.dw);
    putNumber(row, QStringLiteral("毛重"), e.mz);
    // Net weight is a number column like the gross weight: stored as the
    // number its text begins with, so "3.5kg" cannot fail the store.
    putNumber(row, QStringLiteral("净重"), e.jz);
    putNumber(row, QStringLiteral("尺码1"), e.cm1);
    putNumber(row, QStringLiteral("尺码2"), e.cm2);
    putNumber(row, QStringLiteral("尺码3"), e.cm3);
    if (e.tong)
        row.insert(QStringLiteral("桶"), 1);
    putNumber(row, QStringLiteral("桶单价"), e.tongPrice);
    putText(row, QStringLiteral("负责人1"), e.fzr1);
    putText(row, QStringLiteral("负责人2"), e.fzr2);
    putText(row, QStringLiteral("负责人3"), e.fzr3);
    putText(row, QStringLiteral("备注"), e.bz);
    return row;
}

bool exists(const Db& db, const QString& hh)
{
    return db.scalar(db.firstRowOnly(QStringLiteral("SELECT id FROM 包装明细 WHERE 货号 = ?")), {hh.trimmed()})
        .isValid();
}

std::optional<PackingInfo> find(const Db& db, const QString& hh)
{
    const QVariantMap row = db.firstRow(
        db.firstRowOnly(QStringLiteral("SELECT 单位, 内包装, 包装率, 桶, 桶单价, 毛重, 净重, 尺码1, 尺码2, 尺码3, 单价 "
                                       "FROM 包装明细 WHERE 货号 = ? ORDER BY id")),
        {hh.trimmed()});
    if (row.isEmpty())
        return std::nullopt;
    const auto n = [&](const char* c) { return row.value(QString::fromUtf8(c)).toDouble(); };
    PackingInfo p{row.value(QStringLiteral("单位")).toString(), row.value(QStringLiteral("内包装")).toString(), n("包装率")};
    p.tong = row.value(QStringLiteral("桶")).toInt() == 1;
    p.tongPrice = n("桶单价");
    p.grossWeight = n("毛重");
    p.netWeight = n("净重");
    p.size1 = n("尺码1");
    p.size2 = n("尺码2");
    p.size3 = n("尺码3");
    p.price = n("单价");
    return p;
}

bool longerExists(const Db& db, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Greater than the text itself and below the first text that no longer
    // begins with it: exactly the longer numbers that begin with it.
    const QString upper = upperBoundOf(t);
    if (upper.isEmpty())
        return db.scalar(db.firstRowOnly(QStringLiteral("SELECT 1 FROM 包装明细 WHERE 货号 > ?")), {t}).isValid();
    return db.scalar(db.firstRowOnly(QStringLiteral("SELECT 1 FROM 包装明细 WHERE 货号 > ? AND 货号 < ?")), {t, upper})
        .isValid();
}

bool storeIfNew(const Db& db, const QString& hh, const std::function<bool()>& insert, bool* taken)
{
    bool stored = false;
    bool found = false;
    db.transaction(
        [&] {
            found = exists(db, hh);
            if (!found)
                stored = insert();
        },
        LockName);
    if (taken)
        *taken = found;
    return stored;
}

QVariant insertNew(const Db& db, const QVariantMap& values)
{
    QVariantMap row = values;
    const QString hh = row.value(QStringLiteral("货号")).toString().trimmed();
    row.insert(QStringLiteral("货号"), hh);
    QVariant id;
    storeIfNew(db, hh, [&] {
        id = db.insert(Table, row);
        return true;
    });
    return id;
}

}  // namespace cc::packing
