#include "core/DocumentNumbers.h"

#include <QUuid>

#include <limits>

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
    // Purchase, processing and stock vouchers are previewed before they are
    // issued: the preview holds its number.
    rule.held = letter != QLatin1Char('X');
    // A voucher voided by the reverse review keeps its number taken in the
    // register ("原凭证号作废"), though no line or payable carries it.
    rule.registered = true;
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
const QString Held = QStringLiteral("预留单号");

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

// The greatest number starting with a text in one column (longest first, so
// that a sequence grown past its width still counts as the greatest; blank
// and foreign values such as a voided voucher's "0" are skipped), read
// through the column's (length, number) index whatever the data: the
// greatest length present, then the text's range within that length, each
// one probe of the index; a length without such a number leads to the next
// shorter length present. A year whose first number is still to come thus
// costs a few probes, never a walk over the index. kindColumn, when given,
// narrows a register to one kind (its index leads with it).
struct NumberColumn {
    QString table;       // as the engine spells it
    QString column;
    QString kindColumn{};
    QVariant kind{};
};

// The first text after every text starting with start, in the order of the
// index (binary on SQLite; letters and digits keep their order in the
// collations of the servers too): its last character stepped on, a digit
// 9 to a letter. Empty when there is no such text of the same length.
QString pastPrefix(const QString& start)
{
    if (start.isEmpty())
        return {};
    const QChar last = start.back();
    if (last == QLatin1Char('9'))
        return start.chopped(1) + QLatin1Char('A');
    if (last == QLatin1Char('z') || last == QLatin1Char('Z') || !last.isLetterOrNumber())
        return {};
    return start.chopped(1) + QChar(last.unicode() + 1);
}

QStringList greatestStatements(const Db& db, const NumberColumn& c, bool bounded)
{
    const QString len = lengthFunction(db);
    const QString kind = c.kindColumn.isEmpty() ? QString() : c.kindColumn + QStringLiteral(" = ? AND ");
    return {db.firstRowOnly(QStringLiteral("SELECT %1(%2) FROM %3 WHERE %4%1(%2) <= ? ORDER BY %1(%2) DESC")
                                .arg(len, c.column, c.table, kind)),
            db.firstRowOnly(QStringLiteral("SELECT %2 FROM %3 WHERE %4%1(%2) = ? AND %2 >= ? %5AND %2 LIKE ? ORDER BY %2 DESC")
                                .arg(len, c.column, c.table, kind,
                                     bounded ? QStringLiteral("AND %1 < ? ").arg(c.column) : QString()))};
}

QString greatestStartingWith(const Db& db, const NumberColumn& c, const QString& start)
{
    const QString past = pastPrefix(start);
    const QStringList sql = greatestStatements(db, c, !past.isEmpty());
    const QVariantList kind = c.kindColumn.isEmpty() ? QVariantList{} : QVariantList{c.kind};
    qint64 atMost = std::numeric_limits<int>::max();
    for (;;) {
        const QVariant length = db.scalar(sql.at(0), kind + QVariantList{atMost});
        if (!length.isValid() || length.isNull() || length.toLongLong() < start.size())
            return {};
        QVariantList values = kind + QVariantList{length.toLongLong(), start};
        if (!past.isEmpty())
            values << past;
        values << start + QLatin1Char('%');
        const QString found = db.scalar(sql.at(1), values).toString().trimmed();
        if (!found.isEmpty())
            return found;
        atMost = length.toLongLong() - 1;
    }
}

QString greatestIn(const Db& db, const Target& t, const QString& prefix)
{
    return greatestStartingWith(db, {t.table, t.column}, prefix);
}

// The greatest number of the kind in the register of drawn numbers (through
// its (种类, length, 单号) index) or in the numbers held by previews (a few
// rows; its (种类, 单号) index narrows them to the range).
QString greatestListed(const Db& db, const QString& table, const NumberRule& rule, const QString& startingWith = {})
{
    const QString start = startingWith.isEmpty() ? rule.prefix : startingWith;
    if (table == Register)
        return greatestStartingWith(db, {db.id(Register), QStringLiteral("单号"), QStringLiteral("种类"), rule.prefix}, start);
    const QString past = pastPrefix(start);
    const QString sql = db.firstRowOnly(
        QStringLiteral("SELECT 单号 FROM %1 WHERE 种类 = ? AND 单号 >= ? %3AND 单号 LIKE ? ORDER BY %2(单号) DESC, 单号 DESC")
            .arg(db.id(table), lengthFunction(db), past.isEmpty() ? QString() : QStringLiteral("AND 单号 < ? ")));
    QVariantList values{rule.prefix, start};
    if (!past.isEmpty())
        values << past;
    values << start + QLatin1Char('%');
    return db.scalar(sql, values).toString().trimmed();
}

// Seconds on the database's clock: the server's on PostgreSQL and SQL
// Server, so that workstations with clocks apart still agree on a lease.
QString databaseNow(const Db& db) { return db.clockSeconds(); }

// A held row counts as given back: emptied by its preview, or not renewed
// within the lease (one bound value, the lease's seconds).
QString givenBack(const Db& db)
{
    return QStringLiteral("(持有者 IS NULL OR 持有者 = '' OR 续期 IS NULL OR 续期 < %1 - ?)").arg(databaseNow(db));
}

Lease& currentLease()
{
    static Lease lease;
    return lease;
}

// The lowest number of the current year given back, with its row; empty when none.
QVariantMap lowestGivenBack(const Db& db, const NumberRule& rule, const QString& yearPrefix)
{
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT id, 单号 FROM %1 WHERE 种类 = ? AND 单号 LIKE ? AND %2 "
                                                       "ORDER BY %3(单号), 单号")
                                            .arg(db.id(Held), givenBack(db), lengthFunction(db)));
    return db.firstRow(sql, {rule.prefix, yearPrefix + QLatin1Char('%'), currentLease().seconds});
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

QStringList DocumentNumbers::greatestReads(const Db& db, const NumberRule& rule, bool inRegister)
{
    if (inRegister)
        return greatestStatements(db, {db.id(Register), QStringLiteral("单号"), QStringLiteral("种类"), rule.prefix}, true);
    const QList<Target> targets = targetsOf(db, rule);
    return greatestStatements(db, {targets.first().table, targets.first().column}, true);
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
        out = greaterOf(out, greatestListed(db, Register, rule));
    if (rule.held)
        out = greaterOf(out, greatestListed(db, Held, rule));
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
            ofYear = greaterOf(ofYear, greatestListed(db, Register, rule, yearPrefix));
        if (rule.held)
            ofYear = greaterOf(ofYear, greatestListed(db, Held, rule, yearPrefix));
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

void DocumentNumbers::registerVoided(const Db& db, const NumberRule& rule, const QString& number)
{
    const QString n = number.trimmed();
    if (n.isEmpty() || !rule.registered)
        return;
    const QString sql = db.firstRowOnly(QStringLiteral("SELECT 1 FROM %1 WHERE 种类 = ? AND 单号 = ?").arg(db.id(Register)));
    if (!db.scalar(sql, {rule.prefix, n}).isValid())
        db.insert(Register, {{QStringLiteral("种类"), rule.prefix}, {QStringLiteral("单号"), n}});
}

// ---------------------------------------------------------------- numbers held by previews

QString DocumentNumbers::newHolder() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

Lease DocumentNumbers::lease() { return currentLease(); }

void DocumentNumbers::setLease(const Lease& lease) { currentLease() = lease; }

QString DocumentNumbers::nextToReserve(const Db& db, const NumberRule& rule)
{
    if (rule.held && rule.withYear) {
        const QVariantMap back = lowestGivenBack(db, rule, rule.prefix + yearPart(clock::currentYear()));
        const QString number = back.value(QStringLiteral("单号")).toString().trimmed();
        if (!number.isEmpty() && !isTaken(db, rule, number))
            return number;
    }
    return next(db, rule);
}

QString DocumentNumbers::reserve(const Db& db, const NumberRule& rule, const QString& holder)
{
    QString number;
    const QString table = db.id(Held);
    const QString now = databaseNow(db);
    db.transaction(
        [&] {
            const QString yearPrefix = rule.prefix + (rule.withYear ? yearPart(clock::currentYear()) : QString());
            if (rule.withYear && rule.yearlyRestart)
                // Given back in an earlier year: that year's sequence is closed.
                db.exec(QStringLiteral("DELETE FROM %1 WHERE 种类 = ? AND 单号 < ? AND %2").arg(table, givenBack(db)),
                        {rule.prefix, yearPrefix, currentLease().seconds});
            for (;;) {
                const QVariantMap back = lowestGivenBack(db, rule, yearPrefix);
                if (back.isEmpty())
                    break;
                const QString found = back.value(QStringLiteral("单号")).toString().trimmed();
                // A row carrying it (a hand-typed number): not free after all.
                if (isTaken(db, rule, found)) {
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {back.value(QStringLiteral("id"))});
                    continue;
                }
                // Still given back as the row is taken over: a preview that
                // renewed it just now keeps it.
                if (db.exec(QStringLiteral("UPDATE %1 SET 持有者 = ?, 续期 = %2 WHERE id = ? AND %3").arg(table, now, givenBack(db)),
                            {holder, back.value(QStringLiteral("id")), currentLease().seconds}) == 1) {
                    number = found;
                    return;
                }
            }
            number = next(db, rule);
            db.exec(QStringLiteral("INSERT INTO %1 (种类, 单号, 持有者, 续期) VALUES (?, ?, ?, %2)").arg(table, now),
                    {rule.prefix, number, holder});
        },
        rule.lockName());
    return number;
}

bool DocumentNumbers::renew(const Db& db, const QString& holder)
{
    if (holder.isEmpty())
        return false;
    return db.exec(QStringLiteral("UPDATE %1 SET 续期 = %2 WHERE 持有者 = ?").arg(db.id(Held), databaseNow(db)), {holder}) > 0;
}

void DocumentNumbers::release(const Db& db, const QString& holder)
{
    if (holder.isEmpty())
        return;
    db.exec(QStringLiteral("UPDATE %1 SET 持有者 = '' WHERE 持有者 = ?").arg(db.id(Held)), {holder});
}

bool DocumentNumbers::claim(const Db& db, const NumberRule& rule, const QString& number, const QString& holder)
{
    const QString table = db.id(Held);
    const QVariantMap row =
        db.firstRow(QStringLiteral("SELECT id, 持有者 FROM %1 WHERE 种类 = ? AND 单号 = ?").arg(table), {rule.prefix, number});
    const QString heldBy = row.value(QStringLiteral("持有者")).toString();
    if (!heldBy.isEmpty() && heldBy != holder)
        return false;  // another preview took it over after this one's lease ran out
    if (isTaken(db, rule, number))
        return false;
    if (!row.isEmpty())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {row.value(QStringLiteral("id"))});
    return true;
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
