/*
 * Selects voucher lines by date range and by party or number, then sums up the listed lines in one
 * sentence. lines builds the query, analyse takes such a query, reads just the columns it needs
 * and fills an Analysis, and Analysis::text words the result. The printed and paid marks are
 * worked out only when oneVoucher holds.
 */
#include "vouchers/AccountQueryStore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace cc::accounts {

QString dateColumn(const VoucherKind& kind)
{
    return kind.letter == QLatin1Char('C') ? QStringLiteral("采购日期") : QStringLiteral("日期");
}

ListQuery lines(const VoucherKind& kind, const QString& boxText, const QDate& from, const QDate& to)
{
    const QString date = dateColumn(kind);
    ListQuery q = ListQuery::from(kind.table).where(QStringLiteral("%1 >= ? AND %1 <= ?").arg(date), {from, to});
    if (!boxText.isEmpty()) {
        const QString t = boxText.trimmed();
        q.where(QStringLiteral("%1 = ? OR 凭证号 = ?").arg(kind.partyColumn), {t, t});
    }
    // id settles the order within one day, so first and last line are well defined.
    return q.orderBy({date, QStringLiteral("id")});
}

QString Analysis::text() const
{
    if (rows == 0)
        return NothingFound;
    if (!oneVoucher())
        return AskForNumber;
    const QString printedText = printed ? QStringLiteral("此单已经打印") : QStringLiteral("此单尚未打印");
    const QString paidText = paid ? QStringLiteral("款项：") + party.trimmed() + QStringLiteral("已支取！")
                                  : QStringLiteral("款项尚未被支取！");
    return QStringLiteral("分析结果： 姓名：") + party.trimmed() + QStringLiteral("，凭证号： ") + firstNumber.trimmed() +
           QStringLiteral(" ，金额：") + amount.show() + QStringLiteral(" 元，") + printedText + QStringLiteral("，") +
           paidText + QStringLiteral("。");
}

Analysis analyse(const Db& db, const VoucherKind& kind, const ListQuery& listed)
{
    Analysis a;
    ListQuery read = listed;
    // The loop reads by position, so this order must match value(0) to value(4); the bonus column
    // comes last because it is optional.
    read.columns = {kind.partyColumn, QStringLiteral("凭证号"), QStringLiteral("单价"), kind.quantityColumn};
    if (kind.withBonus)
        read.columns << QStringLiteral("提成");
    QVariantList params;
    QSqlQuery q(db.qdb());
    q.setForwardOnly(true);
    if (!q.prepare(read.selectSql(db, params)))
        throw DbError(q.lastError().text(), q.lastError().nativeErrorCode());
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw DbError(q.lastError().text(), q.lastError().nativeErrorCode());
    QVariantMap row;
    try {
        while (q.next()) {
            if (a.rows == 0) {
                a.party = q.value(0).toString();
                a.firstNumber = q.value(1).toString();
            }
            a.lastNumber = q.value(1).toString();
            row.insert(QStringLiteral("单价"), q.value(2));
            row.insert(kind.quantityColumn, q.value(3));
            if (kind.withBonus)
                row.insert(QStringLiteral("提成"), q.value(4));
            a.amount += vouchers::lineAmount(kind, row);
            ++a.rows;
        }
    } catch (const std::overflow_error&) {
        // An overflowing total surfaces as the same error type as a failed read, so callers can
        // catch one type.
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    }
    // next() returns false at the end and on an error alike; without this check a broken read
    // would pass as a shorter list.
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), q.lastError().nativeErrorCode());
    if (!a.oneVoucher())
        return a;
    a.printed = a.firstNumber.startsWith(kind.letter);
    // One matching cash journal row is enough for paid, whatever else it contains.
    a.paid = db.scalar(db.firstRowOnly(QStringLiteral("SELECT id FROM 现金日记账 WHERE 凭证号 = ?")), {a.firstNumber})
                 .isValid();
    return a;
}

}  // namespace cc::accounts
