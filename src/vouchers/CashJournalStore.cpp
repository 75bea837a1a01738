#include "vouchers/CashJournalStore.h"
#include "core/Clock.h"
#include "core/Workstation.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherStore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

namespace cc {

namespace {

const QString Journal = QStringLiteral("现金日记账");
const QString PrintTable = QStringLiteral("帐单");
const QString Workstation = QStringLiteral("工作站");

}  // namespace

namespace cash {

num::Money Totals::expense() const
{
    return vouchers::exactly([&] {
        num::Money m = consumables;
        for (const auto* s : {&material, &processing, &wages, &administration, &tax})
            m += s->value_or(num::Money());
        return m;
    });
}

QString Totals::expenseText() const { return QStringLiteral("支出合计：") + expense().show() + QStringLiteral("元。"); }

namespace {
// The statistics' conditions on days: a period with both days included, and
// a month's or a year's days up to the first day after them.
const QString WithinDays = QStringLiteral("日期 >= ? AND 日期 <= ?");
const QString BeforeDay = QStringLiteral("日期 >= ? AND 日期 < ?");

// The days a selection of the statistics keeps to, read from its condition
// on days as the selections below write it; none for every day.
std::optional<std::pair<QDate, QDate>> daysOf(const ListQuery& selection)
{
    qsizetype value = 0;
    for (const QString& c : selection.conditions) {
        if (c == WithinDays || c == BeforeDay) {
            const QDate a = selection.params.value(value).toDate();
            const QDate b = selection.params.value(value + 1).toDate();
            if (a.isValid() && b.isValid())
                return std::pair{a, c == BeforeDay ? b.addDays(-1) : b};
        }
        value += c.count(QLatin1Char('?'));
    }
    return std::nullopt;
}
}  // namespace

ListQuery byKeyword(const Db& db, const QString& keyword, const QDate& from, const QDate& to)
{
    QVariantList params;
    // Compared within the period's rows (its date index, or the id ranges
    // the statistics sum): a trigram lookup would gather every match of the
    // journal again for each range.
    const QString contains = db.contains(QStringLiteral("摘要"), keyword, params);
    return ListQuery::from(Journal)
        .where(QStringLiteral("摘要 IS NOT NULL"))
        .where(contains, params)
        .where(WithinDays, {from, to})
        .orderBy({QStringLiteral("日期")});
}

ListQuery byMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return ListQuery::from(Journal)
        .where(BeforeDay, {first, first.addMonths(1)})
        .orderBy({QStringLiteral("日期")});
}

ListQuery byYear(int year)
{
    return ListQuery::from(Journal)
        .where(BeforeDay, {QDate(year, 1, 1), QDate(year + 1, 1, 1)})
        .orderBy({QStringLiteral("日期")});
}

ListQuery everything() { return ListQuery::from(Journal).orderBy({QStringLiteral("日期")}); }

Totals tally(const Db& db, const ListQuery& selection, const Progress& progress, const std::function<bool()>& cancelled)
{
    // The database sums the selection part by part, each part a range of
    // ids of the journal, several parts at once: the rows never travel, the
    // bar moves after each part and a cancel is seen after each.
    QStringList sums;
    for (const char* c : {"收入", "材料费", "加工费", "员工工资", "管理费用", "税金", "易耗品"})
        sums << vouchers::millionthsSum(db, QString::fromUtf8(c));
    // A selection of some days is summed in runs of those days instead,
    // each read through the 日期 index: only the period's rows are read.
    vouchers::Parting parting;
    if (const auto days = daysOf(selection)) {
        parting.dayColumn = QStringLiteral("日期");
        parting.firstDay = days->first;
        parting.lastDay = days->second;
    }
    const vouchers::PartedTotals p = vouchers::totalsInParts(
        db, selection, sums, vouchers::millionthsOf,
        [&](qint64 done, qint64 parts) {
            if (progress)
                progress(done, parts);
            return !(cancelled && done < parts && cancelled());
        },
        parting);
    // Cancelled: the figures of the parts read before.
    Totals t;
    t.cancelled = p.stopped;
    t.rows = p.rows;
    t.income = p.sums[0];
    t.consumables = p.sums[6];
    if (p.rows > 0) {
        t.material = p.sums[1];
        t.processing = p.sums[2];
        t.wages = p.sums[3];
        t.administration = p.sums[4];
        t.tax = p.sums[5];
    }
    return t;
}

Entry booked(const Entry& entry)
{
    Entry e = entry;
    for (num::Money* m : {&e.income, &e.material, &e.processing, &e.wages, &e.tax, &e.administration, &e.consumables}) {
        *m = m->toFen();
        if (!num::inRange(*m))
            throw Refused{num::outOfRangeMessage()};
    }
    return e;
}

num::Money dayExpense(const Entry& entry)
{
    const Entry e = booked(entry);
    return e.material + e.processing + e.wages + e.tax + e.administration + e.consumables;
}

ListQuery journalOf(const Period& period)
{
    ListQuery q = ListQuery::from(Journal).orderBy({QStringLiteral("日期"), QStringLiteral("id")});
    if (period.all)
        return q;
    if (!period.second.isValid())
        return q.where(QStringLiteral("日期 = ?"), {period.first});
    return q.where(QStringLiteral("日期 >= ? AND 日期 <= ?"), {period.first, period.second});
}

}  // namespace cash

num::Money CashJournalStore::balance() const
{
    const QVariant v = db_.scalar(
        db_.firstRowOnly(QStringLiteral("SELECT 余额 FROM 现金日记账 WHERE 余额 IS NOT NULL ORDER BY id DESC")));
    return vouchers::exactly([&] { return num::Money::fromValue(v); });
}

CashJournalStore::Saved CashJournalStore::append(const cash::Entry& entry) const
{
    const cash::Entry e = cash::booked(entry);
    Saved saved;
    saved.expense = cash::dayExpense(e);
    db_.transaction(
        [&] {
            saved.balance = vouchers::exactly([&] { return balance() + e.income - saved.expense; });
            saved.id = db_.insert(Journal, {{QStringLiteral("日期"), e.date},
                                            {QStringLiteral("摘要"), e.summary},
                                            {QStringLiteral("收入"), e.income.toDouble()},
                                            {QStringLiteral("材料费"), e.material.toDouble()},
                                            {QStringLiteral("管理费用"), e.administration.toDouble()},
                                            {QStringLiteral("加工费"), e.processing.toDouble()},
                                            {QStringLiteral("税金"), e.tax.toDouble()},
                                            {QStringLiteral("员工工资"), e.wages.toDouble()},
                                            {QStringLiteral("易耗品"), e.consumables.toDouble()},
                                            {QStringLiteral("今日支出"), saved.expense.toDouble()},
                                            {QStringLiteral("余额"), saved.balance.toDouble()}});
        },
        lock());
    return saved;
}

QString CashJournalStore::newPrintRun() { return workstation::newRun(); }

int CashJournalStore::fillPrintTable(const cash::Period& period, const QString& run, const QString& replaced,
                                     const cash::Progress& progress, const std::function<bool()>& cancelled) const
{
    // The journal's columns copied as they are, the run bound.
    const schema::Table* t = schema::findTable(PrintTable);
    QStringList cols, copied;
    QVariantList head;
    for (const QString& c : t->columnNames()) {
        cols << db_.id(c);
        if (c == Workstation) {
            copied << QStringLiteral("?");
            head << run;
        } else {
            copied << db_.id(c);
        }
    }
    // The parts: each a condition added to the period's own.
    QList<std::pair<QString, QVariantList>> parts;
    constexpr int MostParts = 32;
    if (period.all) {
        const QVariant first = db_.scalar(QStringLiteral("SELECT MIN(id) FROM %1").arg(db_.id(Journal)));
        const QVariant last = db_.scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(db_.id(Journal)));
        const qint64 from = first.isNull() ? 0 : first.toLongLong();
        const qint64 span = last.isNull() ? 0 : last.toLongLong() - from + 1;
        const qint64 n = std::clamp<qint64>(span / 4096, 1, MostParts);
        for (qint64 k = 0; n > 1 && k < n; ++k)
            parts.append({QStringLiteral("id >= ? AND id < ?"), {from + span * k / n, from + span * (k + 1) / n}});
    } else if (period.second.isValid() && period.first < period.second) {
        const qint64 days = period.first.daysTo(period.second) + 1;
        const qint64 n = std::min<qint64>(days, MostParts);
        for (qint64 k = 0; k < n; ++k)
            parts.append({QStringLiteral("日期 >= ? AND 日期 < ?"),
                          {period.first.addDays(days * k / n), period.first.addDays(days * (k + 1) / n)}});
    }
    if (parts.isEmpty())
        parts.append({QString(), {}});

    const QString table = db_.id(PrintTable);
    const auto dropRun = [&] { db_.transaction([&] { workstation::endRun(db_, PrintTable, run); }); };
    db_.transaction([&] {
        if (!replaced.isEmpty() && replaced != run)
            workstation::endRun(db_, PrintTable, replaced);
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, db_.id(Workstation)), {run});
        workstation::beginRun(db_, PrintTable, run);
    });
    const qint64 count = parts.size();
    if (progress)
        progress(0, count);
    int n = 0;
    try {
        for (qint64 k = 0; k < count; ++k) {
            if (cancelled && cancelled()) {
                dropRun();
                return -1;
            }
            ListQuery copy = cash::journalOf(period);
            copy.columns = copied;
            copy.order.clear();
            copy.where(parts.at(k).first, parts.at(k).second);
            QVariantList params = head;
            const QString select = copy.selectSql(db_, params);
            db_.transaction([&] {
                n += db_.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(table, cols.join(QLatin1Char(',')), select), params);
            });
            if (progress)
                progress(k + 1, count);
        }
    } catch (...) {
        try {
            dropRun();
        } catch (const DbError&) {
            // The copy's own failure is the one told; the run ages out a day later.
        }
        throw;
    }
    return n;
}

bool CashJournalStore::renewPrintRun(const QString& run) const
{
    return workstation::renewRun(db_, run);
}

QString CashJournalStore::printRowsSql()
{
    return QStringLiteral("SELECT 日期, 摘要, 今日支出, 收入, 余额 FROM 帐单 WHERE 工作站 = ? ORDER BY 日期, id");
}

}  // namespace cc
