#include "core/DocumentNumbers.h"

#include "core/Clock.h"
#include "core/Numbers.h"

namespace cc {

namespace numbering {

NumberRule purchaseOrder()
{
    return {QStringLiteral("CG"), QStringLiteral("采购单"), QStringLiteral("单号"), 6, true, true};
}

NumberRule stockOrder()
{
    return {QStringLiteral("KC"), QStringLiteral("库存生产单"), QStringLiteral("单号"), 6, true, true};
}

NumberRule customer()
{
    return {QStringLiteral("Kh"), QStringLiteral("petkh"), QStringLiteral("客户编号"), 4, false, false};
}

NumberRule supplier()
{
    return {QStringLiteral("GS"), QStringLiteral("供应商"), QStringLiteral("供应商编号"), 4, false, false};
}

NumberRule voucher(QChar letter, const QString& linesTable)
{
    return {QString(letter), linesTable, QStringLiteral("凭证号"), 6, true, letter != QLatin1Char('X')};
}

}  // namespace numbering

namespace {

// The table and column as the schema records spell them; numbering never
// builds an identifier from anything else.
struct Target {
    QString table;
    QString column;
};

Target targetOf(const Db& db, const NumberRule& rule)
{
    const schema::Table* t = schema::findTable(rule.table);
    const schema::Column* c = t ? t->column(rule.column) : nullptr;
    if (!c)
        throw DbError(QStringLiteral("未知的编号列：") + rule.table + QLatin1Char('.') + rule.column);
    for (const QChar ch : rule.prefix)
        if (!ch.isLetter())
            throw DbError(QStringLiteral("编号前缀只能是字母：") + rule.prefix);
    return {db.id(t->name), db.id(c->name)};
}

QString lengthFunction(const Db& db) { return db.engine() == Engine::SqlServer ? QStringLiteral("LEN") : QStringLiteral("length"); }

}  // namespace

QString DocumentNumbers::yearPart(int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); }

QString DocumentNumbers::first(const NumberRule& rule, int year)
{
    return rule.prefix + (rule.withYear ? yearPart(year) : QString()) +
           QStringLiteral("%1").arg(1, rule.digits, 10, QLatin1Char('0'));
}

QString DocumentNumbers::after(const NumberRule& rule, const QString& stored, int year)
{
    const QString number = stored.trimmed();
    if (number.isEmpty())
        return first(rule, year);
    const int yearLength = rule.withYear ? 2 : 0;
    if (rule.withYear && rule.yearlyRestart && number.mid(rule.prefix.size(), 2) < yearPart(year))
        return first(rule, year);
    const qint64 n = static_cast<qint64>(num::val(number.mid(rule.prefix.size() + yearLength).trimmed()));
    return rule.prefix + (rule.withYear ? yearPart(year) : QString()) +
           QStringLiteral("%1").arg(n + 1, rule.digits, 10, QLatin1Char('0'));
}

QString DocumentNumbers::greatest(const Db& db, const NumberRule& rule)
{
    const Target t = targetOf(db, rule);
    // Longest first so that a sequence grown past its width still counts as
    // the greatest; blank and foreign values (a voided voucher's "0") are skipped.
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ORDER BY %3(%1) DESC, %1 DESC")
                                            .arg(t.column, t.table, lengthFunction(db)));
    return db.scalar(sql, {rule.prefix + QLatin1Char('%')}).toString().trimmed();
}

QString DocumentNumbers::next(const Db& db, const NumberRule& rule)
{
    return after(rule, greatest(db, rule), clock::currentYear());
}

bool DocumentNumbers::isTaken(const Db& db, const NumberRule& rule, const QString& number)
{
    const Target t = targetOf(db, rule);
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t.table, t.column));
    return db.scalar(sql, {number}).isValid();
}

QString DocumentNumbers::confirm(const Db& db, const NumberRule& rule, const QString& wanted)
{
    QString number = wanted.trimmed();
    if (!number.isEmpty() && !isTaken(db, rule, number))
        return number;
    number = next(db, rule);
    // The greatest stored number is not always the last one drawn (a number
    // of a later clock year, a hand-typed one): step on until one is free.
    const int year = clock::currentYear();
    while (isTaken(db, rule, number))
        number = after(rule, number, year);
    return number;
}

QString DocumentNumbers::store(const Db& db, const NumberRule& rule, const QString& wanted,
                               const std::function<void(const QString&)>& write)
{
    QString used;
    db.transaction(
        [&] {
            used = confirm(db, rule, wanted);
            write(used);
        },
        rule.lockName());
    return used;
}

}  // namespace cc
