#include "core/DocumentNumbers.h"

#include "core/Clock.h"
#include "core/Numbers.h"

namespace cc {

namespace numbering {

NumberRule purchaseOrder()
{
    return {QStringLiteral("CG"), QStringLiteral("采购单"), QStringLiteral("单号"), 6, true, true, {}, true};
}

NumberRule stockOrder()
{
    return {QStringLiteral("KC"), QStringLiteral("库存生产单"), QStringLiteral("单号"), 6, true, true, {}, true};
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
    NumberRule rule{QString(letter), linesTable, QStringLiteral("凭证号"), 6, true, letter != QLatin1Char('X')};
    // A payable or receivable outlives the lines voided or deleted under its
    // number: its row keeps the number taken.
    rule.alsoIn = {{QStringLiteral("应收应付"), QStringLiteral("凭证号")}};
    return rule;
}

NumberRule orderVoucher()
{
    NumberRule rule = voucher(QLatin1Char('X'), QStringLiteral("订单"));
    // The income of a pay-first line keeps its number too.
    rule.alsoIn << NumberPlace{QStringLiteral("总账"), QStringLiteral("凭证号")};
    rule.registered = true;
    return rule;
}

DayNumberRule statement() { return {QStringLiteral("核账单"), QStringLiteral("单号"), 5}; }

DayNumberRule productionOrder() { return {QStringLiteral("生产单"), QStringLiteral("单号"), 5}; }

}  // namespace numbering

namespace {

const QString Register = QStringLiteral("已用单号");

// The table and column as the schema records spell them; numbering never
// builds an identifier from anything else.
struct Target {
    QString table;
    QString column;
};

Target targetOf(const Db& db, const NumberRule& rule, const QString& table, const QString& column)
{
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    if (!c)
        throw DbError(QStringLiteral("未知的编号列：") + table + QLatin1Char('.') + column);
    for (const QChar ch : rule.prefix)
        if (!ch.isLetter())
            throw DbError(QStringLiteral("编号前缀只能是字母：") + rule.prefix);
    return {db.id(t->name), db.id(c->name)};
}

// The kind's own column first, then the further ones.
QList<Target> targetsOf(const Db& db, const NumberRule& rule)
{
    QList<Target> out{targetOf(db, rule, rule.table, rule.column)};
    for (const NumberPlace& p : rule.alsoIn)
        out << targetOf(db, rule, p.table, p.column);
    return out;
}

QString lengthFunction(const Db& db) { return db.engine() == Engine::SqlServer ? QStringLiteral("LEN") : QStringLiteral("length"); }

// Longest first so that a sequence grown past its width still counts as the
// greatest; blank and foreign values (a voided voucher's "0") are skipped.
// The order is the one of the column's (length, number) index, read from its end.
QString greatestIn(const Db& db, const Target& t, const QString& prefix)
{
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ORDER BY %3(%1) DESC, %1 DESC")
                                            .arg(t.column, t.table, lengthFunction(db)));
    return db.scalar(sql, {prefix + QLatin1Char('%')}).toString().trimmed();
}

QString greatestRegistered(const Db& db, const NumberRule& rule, const QString& startingWith = {})
{
    const QString sql = db.firstRowOnly(
        QStringLiteral("SELECT 单号 FROM %1 WHERE 种类 = ? AND 单号 LIKE ? ORDER BY %2(单号) DESC, 单号 DESC")
            .arg(db.id(Register), lengthFunction(db)));
    return db.scalar(sql, {rule.prefix, (startingWith.isEmpty() ? rule.prefix : startingWith) + QLatin1Char('%')})
        .toString()
        .trimmed();
}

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

QString DocumentNumbers::greaterOf(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() > b.size() ? a : b;
    return a >= b ? a : b;
}

QString DocumentNumbers::greatest(const Db& db, const NumberRule& rule)
{
    QString out;
    for (const Target& t : targetsOf(db, rule))
        out = greaterOf(out, greatestIn(db, t, rule.prefix));
    if (rule.registered)
        out = greaterOf(out, greatestRegistered(db, rule));
    return out;
}

QString DocumentNumbers::next(const Db& db, const NumberRule& rule)
{
    const int year = clock::currentYear();
    QString number = after(rule, greatest(db, rule), year);
    if (rule.withYear) {
        // The greatest number may be of a later year than the clock's; the
        // current year's own numbers then decide where the sequence stands.
        const QString yearPrefix = rule.prefix + yearPart(year);
        QString ofYear;
        for (const Target& t : targetsOf(db, rule))
            ofYear = greaterOf(ofYear, greatestIn(db, t, yearPrefix));
        if (rule.registered)
            ofYear = greaterOf(ofYear, greatestRegistered(db, rule, yearPrefix));
        if (!ofYear.isEmpty())
            number = greaterOf(number, after(rule, ofYear, year));
    }
    // A hand-typed number may still lie ahead: step on until one is free.
    while (isTaken(db, rule, number))
        number = after(rule, number, year);
    return number;
}

bool DocumentNumbers::isTaken(const Db& db, const NumberRule& rule, const QString& number)
{
    for (const Target& t : targetsOf(db, rule)) {
        const QString sql = db.firstRowOnly(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t.table, t.column));
        if (db.scalar(sql, {number}).isValid())
            return true;
    }
    if (!rule.registered)
        return false;
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT 1 FROM %1 WHERE 种类 = ? AND 单号 = ?").arg(db.id(Register)));
    return db.scalar(sql, {rule.prefix, number}).isValid();
}

QString DocumentNumbers::confirm(const Db& db, const NumberRule& rule, const QString& wanted)
{
    QString number = wanted.trimmed();
    if (number.isEmpty() || isTaken(db, rule, number))
        number = next(db, rule);
    if (rule.registered)
        db.insert(Register, {{QStringLiteral("种类"), rule.prefix}, {QStringLiteral("单号"), number}});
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

// ---------------------------------------------------------------- numbers of the day

QString DayNumbers::base(const QDate& date)
{
    return QStringLiteral("%1%2%3").arg(date.year() % 100, 2, 10, QLatin1Char('0')).arg(date.month()).arg(date.day());
}

QStringList DayNumbers::candidates(const DayNumberRule& rule, const QDate& date)
{
    const QString b = base(date);
    QStringList out{b};
    for (int i = 1; i <= rule.suffixes; ++i)
        out << b + QStringLiteral("-%1").arg(i);
    return out;
}

bool DayNumbers::isTaken(const Db& db, const DayNumberRule& rule, const QString& number)
{
    const schema::Table* t = schema::findTable(rule.table);
    const schema::Column* c = t ? t->column(rule.column) : nullptr;
    if (!c)
        throw DbError(QStringLiteral("未知的编号列：") + rule.table + QLatin1Char('.') + rule.column);
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(db.id(t->name), db.id(c->name)));
    return db.scalar(sql, {number}).isValid();
}

QString DayNumbers::firstFree(const Db& db, const DayNumberRule& rule, const QDate& date)
{
    for (const QString& n : candidates(rule, date))
        if (!isTaken(db, rule, n))
            return n;
    return {};
}

QString DayNumbers::confirm(const Db& db, const DayNumberRule& rule, const QString& wanted, const QDate& date)
{
    const QString w = wanted.trimmed();
    if (candidates(rule, date).contains(w) && !isTaken(db, rule, w))
        return w;
    return firstFree(db, rule, date);
}

}  // namespace cc
