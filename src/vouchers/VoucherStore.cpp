/*
 * Carries order lines from review through a numbered voucher to payment, and takes a voucher back
 * when its review is reversed. The table of kinds tells the shared SQL which table and columns to
 * use and how money is counted and booked. prepare() records the lines in an Issue, the preview
 * methods read from it, and commit() compares it with the rows again before booking, so a first
 * Issue ends in either commit() or release(). pay() and reverseReview() work from the voucher
 * number alone, under the same lock. The state between calls lives in the Issue and the database.
 */
#include "vouchers/VoucherStore.h"

#include <algorithm>
#include <stdexcept>

#include "core/Clock.h"
#include "vouchers/VoucherListStore.h"

namespace cc {

namespace {

const QString PayableTable = QStringLiteral("应收应付");
const QString CashTable = QStringLiteral("现金日记账");
const QString ParameterTable = QStringLiteral("参数传递");
// Name of the lock taken by both writers of 参数传递, prepare() and prepareForParty(), so that their
// writes to the shared row take turns.
const QString ParameterLock = QStringLiteral("params:参数传递");

// Statements bind at most this many ids at once (SQL Server takes 2100 values).
constexpr int IdsPerStatement = 500;

// Builds the list for an IN clause: 3 gives "?,?,?". 0 gives an empty string, and "IN ()" is not
// valid SQL, so callers must not pass an empty list on to a statement.
QString placeholders(int n)
{
    QStringList q;
    q.reserve(n);
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QLatin1Char(','));
}

// Runs body over the ids in slices, each with its "?,?,.." list and values.
template <class F>
void inSlices(const QVariantList& ids, F body)
{
    // 1200 ids run as slices of 500, 500 and 200. Without ids the body never runs. A caller that
    // needs all or nothing has to open the transaction around the whole call, as each slice is its
    // own statement.
    for (int from = 0; from < ids.size(); from += IdsPerStatement) {
        const QVariantList slice = ids.mid(from, IdsPerStatement);
        body(placeholders(slice.size()), slice);
    }
}

// The number an issue holds goes back when its preparation fails part-way:
// no preview will show it.
class HeldUntilShown {
public:
    // Keeps references only, so the issue must be declared before the guard and outlive it.
    // Copying is deleted because two guards would release the same number twice.
    HeldUntilShown(const VoucherStore& store, const VoucherStore::Issue& issue) : store_(store), issue_(issue) {}
    HeldUntilShown(const HeldUntilShown&) = delete;
    HeldUntilShown& operator=(const HeldUntilShown&) = delete;
    ~HeldUntilShown()
    {
        if (!kept_) {
            // A destructor that runs during another exception must not let a second one out, or
            // the program terminates; the first error is also the one the user has to see.
            try {
                store_.release(issue_);
            } catch (const DbError&) {
                // Not given back now: it comes back when its lease runs out.
            }
        }
    }
    // To be called as the last step before returning the issue; from then on release() is the duty
    // of whoever holds the preview.
    void keep() { kept_ = true; }

private:
    const VoucherStore& store_;
    const VoucherStore::Issue& issue_;
    bool kept_ = false;
};

// Reads a database value as exact money. A value beyond the range becomes the same DbError that
// exactly() throws for arithmetic, so callers have one kind of error to handle for both.
num::Money money(const QVariant& v)
{
    try {
        return num::Money::fromValue(v);
    } catch (const std::overflow_error&) {
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    }
}

}  // namespace

// ---------------------------------------------------------------- kinds

namespace vouchers {

// The list is built on first use and never changes afterwards, so pointers to its elements, as
// returned by ofNumber() and named() and kept in Issue::kind, stay valid for the rest of the run.
const QList<VoucherKind>& kinds()
{
    static const QList<VoucherKind> all = [] {
        const QString pay = QStringLiteral("付"), fee = QStringLiteral("加工费");
        const QString out = QStringLiteral("支出");
        QList<VoucherKind> k;
        // The values are positional and follow the field order of VoucherKind; a field added in
        // the middle of the struct shifts every row here. The last two are partAllowed and
        // payable.
        k << VoucherKind{QLatin1Char('C'), QStringLiteral("采购单"), QStringLiteral("采购单"), QStringLiteral("供应商名称"),
                         QStringLiteral("数量"), false, QStringLiteral("货号"), QStringLiteral("采购凭证.rpt"),
                         QStringLiteral("采购凭证"), pay, QStringLiteral("货款"), QStringLiteral("订金"),
                         {out, QStringLiteral("材料费")}, true, true};
        // The one kind with partAllowed false: pay() refuses any amount below the open one. Its
        // full and part wording are therefore the same.
        k << VoucherKind{QLatin1Char('J'), QStringLiteral("加工单"), QStringLiteral("生产明细账"), QStringLiteral("加工户"),
                         QStringLiteral("加工数量"), true, QStringLiteral("货号"), QStringLiteral("加工凭证.rpt"),
                         QStringLiteral("加工凭证"), pay, fee, fee, {out, fee}, false, true};
        k << VoucherKind{QLatin1Char('K'), QStringLiteral("库存单"), QStringLiteral("库存生产单"), QStringLiteral("加工户"),
                         QStringLiteral("数量"), true, QStringLiteral("品名"), QStringLiteral("库存凭证.rpt"),
                         QStringLiteral("库存凭证"), pay, fee, fee, {out, fee}, true, true};
        // The one receivable: payable is false, so openAmount() and pay() use 应收 in place of 应付.
        // It has no kind name, layout or title, and named() passes it over.
        k << VoucherKind{QLatin1Char('X'), QString(), QStringLiteral("订单"), QStringLiteral("客户名称"),
                         QStringLiteral("数量"), false, QStringLiteral("货号"), QString(), QString(),
                         QStringLiteral("收"), QStringLiteral("客户款"), QStringLiteral("客户订金"),
                         {QStringLiteral("收入")}, true, false};
        return k;
    }();
    return all;
}

// Compares the letter exactly, so "c12" finds nothing while " C12" finds the purchase kind after
// trimming. The empty check must come first, as at(0) needs at least one character.
const VoucherKind* ofNumber(const QString& number)
{
    const QString n = number.trimmed();
    if (n.isEmpty())
        return nullptr;
    for (const VoucherKind& k : kinds())
        if (k.letter == n.at(0))
            return &k;
    return nullptr;
}

// The empty name is excluded on purpose of the comparison: without that test an empty argument
// would match the customer orders.
const VoucherKind* named(const QString& kind)
{
    for (const VoucherKind& k : kinds())
        if (!k.kind.isEmpty() && k.kind == kind)
            return &k;
    return nullptr;
}

// Used for the preview and again at commit, so both sides of the comparison there are rounded
// alike. With bonus, 单价 1.25, 提成 0.10 and quantity 3 give 1.35 × 3 = 4.05; without it the same row
// gives 3.75.
num::Money lineAmount(const VoucherKind& kind, const QVariantMap& row)
{
    num::Money price = money(row.value(QStringLiteral("单价")));
    // The sum and the product can each leave the money range, so each runs inside exactly().
    if (kind.withBonus)
        price = vouchers::exactly([&] { return price + money(row.value(QStringLiteral("提成"))); });
    // Booked to the fen as every line amount is (num::amount).
    return vouchers::exactly([&] { return (price * money(row.value(kind.quantityColumn))).toFen(); });
}

}  // namespace vouchers

// ---------------------------------------------------------------- review

void VoucherStore::review(const VoucherKind& kind, const QVariantList& ids, const QString& reviewer) const
{
    if (ids.isEmpty())
        return;
    db_.transaction([&] {
        int changed = 0;
        inSlices(ids, [&](const QString& in, const QVariantList& slice) {
            // The reviewer comes first because SET precedes the IN list in the statement, and the
            // values bind in order of the question marks.
            QVariantList params{reviewer.trimmed()};
            params += slice;
            changed += db_.exec(QStringLiteral("UPDATE %1 SET CK = 1, 审核人 = ? WHERE id IN (%2) AND CK = 0")
                                    .arg(db_.id(kind.table), in),
                                params);
        });
        // The condition CK = 0 leaves out lines reviewed in the meantime, so the count falls short
        // and the throw undoes every slice. An id listed twice is counted once and is refused for
        // the same reason.
        if (changed != ids.size())
            throw Refused{};
    });
}

VoucherStore::Payments VoucherStore::paymentsOf(const QString& number) const
{
    // A number without cash rows gives count 0 and a zero sum.
    Payments p;
    for (const QVariantMap& r :
         db_.rows(QStringLiteral("SELECT 收入, 支出 FROM 现金日记账 WHERE 凭证号 = ? ORDER BY id"), {number.trimmed()})) {
        ++p.count;
        // 收入 and 支出 are added because a row may be a receipt or a payment. 材料费 and 加工费 stay out:
        // pay() writes the same amount there as in 支出, and it would count twice.
        p.sum = vouchers::exactly([&] { return p.sum + money(r.value(QStringLiteral("收入"))) + money(r.value(QStringLiteral("支出"))); });
    }
    return p;
}

QString VoucherStore::reversePaymentsQuestion(const QString& number, const Payments& p)
{
    return QStringLiteral("凭证号") + number.trimmed() + QStringLiteral("已付款") + QString::number(p.count) +
           QStringLiteral("笔，共") + p.sum.show() + QStringLiteral("元，反审核将同时删除这些付款记录，是否继续？");
}

// Lines are chosen by number and party text, but the payable and the cash rows by number alone.
int VoucherStore::reverseReview(const VoucherKind& kind, const QString& number, const QString& partyText) const
{
    const QString n = number.trimmed();
    if (n.isEmpty())
        return 0;
    int voided = 0;
    db_.transaction(
        [&] {
            // The number has to be in the list before contains() receives it, because its question
            // mark stands before the party condition.
            QVariantList params{n};
            const QString party = db_.contains(kind.table, kind.partyColumn, partyText, params);
            voided = db_.exec(QStringLiteral("UPDATE %1 SET CK = 0, 是否开单 = 0, 凭证号 = '0', 审核人 = 'NoThing' "
                                             "WHERE CK = 1 AND 凭证号 = ? AND %2")
                                  .arg(db_.id(kind.table), party),
                              params);
            // Leaves only the lambda. With no line voided, for instance because the party text
            // does not match, payable and payments must stay.
            if (voided == 0)
                return;
            db_.exec(QStringLiteral("DELETE FROM 应收应付 WHERE 凭证号 = ?"), {n});
            db_.exec(QStringLiteral("DELETE FROM 现金日记账 WHERE 凭证号 = ?"), {n});
        },
        paymentLock(n));
    // The lock taken above is the one pay() uses, so no payment can be booked between voiding the
    // lines and deleting the cash rows.
    return voided;
}

// ---------------------------------------------------------------- issue

VoucherStore::Issue VoucherStore::prepare(const VoucherKind& kind, const QVariant& clickedId, bool reprint,
                                          const QString& issuer, bool reviewedBox) const
{
    // Builds the Issue in four steps: find the lines, hold a number, record what each line says,
    // write the print parameters. The lines themselves are not changed here; that waits for
    // commit().
    const QString table = db_.id(kind.table);
    const QVariantMap clicked = db_.firstRow(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {clickedId});
    if (clicked.isEmpty())
        throw Refused{};
    Issue issue;
    // A pointer, not a copy: the kind passed in must outlive the Issue, as the elements of kinds()
    // do.
    issue.kind = &kind;
    issue.firstIssue = !reprint;
    issue.party = clicked.value(kind.partyColumn).toString().trimmed();
    if (reprint) {
        // The voucher as it was issued: its stored number over the lines carrying it.
        issue.number = clicked.value(QStringLiteral("凭证号")).toString().trimmed();
        for (const QVariantMap& r : db_.rows(QStringLiteral("SELECT id FROM %1 WHERE 凭证号 = ? AND CK = 1 ORDER BY id").arg(table),
                                             {issue.number}))
            issue.lineIds << r.value(QStringLiteral("id"));
    } else {
        for (const QVariantMap& r :
             // Parties compare without the blanks around them on both sides.
             db_.rows(QStringLiteral("SELECT id FROM %1 WHERE TRIM(%2) = ? AND CK = 1 AND 是否开单 = 0 ORDER BY id")
                          .arg(table, db_.id(kind.partyColumn)),
                      {issue.party}))
            issue.lineIds << r.value(QStringLiteral("id"));
        // The clicked line itself must still be one of them.
        if (!std::any_of(issue.lineIds.cbegin(), issue.lineIds.cend(),
                         [&](const QVariant& id) { return id.toLongLong() == clickedId.toLongLong(); }))
            throw Refused{};
        // The number is this preview's from now on.
        issue.holder = DocumentNumbers::newHolder();
        // Reserved only after the checks on the lines, so a refusal up to here leaves no number
        // held.
        issue.number = DocumentNumbers::reserve(db_, kind.numbers(), issue.holder);
    }
    // From here on a failure in reading the lines, in the arithmetic or in the parameter row gives
    // the number back.
    HeldUntilShown held(*this, issue);
    // Records party, quantity and amount by line id. commit() builds the same values from the rows
    // of that moment, and any difference means that the paper no longer matches.
    inSlices(issue.lineIds, [&](const QString& in, const QVariantList& slice) {
        for (const QVariantMap& r :
             db_.rows(QStringLiteral("SELECT * FROM %1 WHERE id IN (%2)").arg(table, in), slice)) {
            const PreviewLine line{r.value(kind.partyColumn).toString().trimmed(), money(r.value(kind.quantityColumn)),
                                   vouchers::lineAmount(kind, r)};
            issue.previewed.insert(r.value(QStringLiteral("id")).toLongLong(), line);
            issue.total = vouchers::exactly([&] { return issue.total + line.amount; });
        }
    });

    // The shared parameter row is still written (one row, added when
    // missing); the preview is given the values themselves.
    db_.transaction(
        [&] {
            // Read and write share one transaction and lock, so two workstations cannot both find
            // the table empty and each add a row.
            const QVariantMap row = db_.firstRow(db_.firstRowOnly(QStringLiteral("SELECT * FROM 参数传递 ORDER BY id")));
            // Stock vouchers take 主管 from the clicked line. The other kinds keep the 参数2 already
            // stored, so writing it back leaves it as it was; without a row it is empty.
            const QString supervisor = kind.letter == QLatin1Char('K')
                                           ? clicked.value(QStringLiteral("主管")).toString().trimmed()
                                           : row.value(QStringLiteral("参数2")).toString();
            issue.parameters = {issue.number, supervisor, issuer.trimmed(),
                                reviewedBox ? QStringLiteral("1") : QStringLiteral("0")};
            const QVariantList values{issue.parameters[0], issue.parameters[1], issue.parameters[2], issue.parameters[3]};
            if (row.isEmpty()) {
                db_.insert(ParameterTable, {{QStringLiteral("参数1"), values[0]},
                                            {QStringLiteral("参数2"), values[1]},
                                            {QStringLiteral("参数3"), values[2]},
                                            {QStringLiteral("参数4"), values[3]}});
            } else {
                // The four values bind to the SET list in order and the id to the WHERE, so it
                // must come last.
                QVariantList params = values;
                params << row.value(QStringLiteral("id"));
                db_.exec(QStringLiteral("UPDATE 参数传递 SET 参数1 = ?, 参数2 = ?, 参数3 = ?, 参数4 = ? WHERE id = ?"), params);
            }
        },
        ParameterLock);
    // Nothing that can fail may follow this line, or the number would stay held without a preview.
    held.keep();
    return issue;
}

// Fills values with the ids that the returned statement expects; the caller must run both
// together. Whatever values held before is discarded.
QString VoucherStore::previewStatement(const Issue& issue, QVariantList& values) const
{
    const VoucherKind& k = *issue.kind;
    // COALESCE keeps an empty 提成 from turning the whole sum into NULL: 单价 5 without a bonus prints
    // as 5.
    const QString price = k.withBonus ? QStringLiteral("(COALESCE(单价, 0) + COALESCE(提成, 0))") : QStringLiteral("COALESCE(单价, 0)");
    const QString qty = db_.id(k.quantityColumn);
    values.clear();
    values += issue.lineIds;
    // An Issue without lines still needs one value, since an empty IN list would be a syntax
    // error.
    if (values.isEmpty())
        values << QVariant(-1);
    // Purchase lines are dated by 采购日期.
    const QString date = k.letter == QLatin1Char('C') ? QStringLiteral("采购日期") : QStringLiteral("日期");
    // The aliases give the kinds one set of column names, so 品名 of a stock line and 采购日期 of a
    // purchase line arrive as 货号 and 日期. The multi-argument arg() replaces all the markers in one
    // pass, so a "%" followed by a digit inside an argument is left alone.
    return QStringLiteral("SELECT %1 AS 货号, 单号, 单位, %2 AS 数量, %3 AS 单价, %4 AS 金额, %5 AS 日期 "
                          "FROM %6 WHERE id IN (%7) ORDER BY id")
        .arg(db_.id(k.itemColumn), qty, price, vouchers::lineAmountValue(db_, k), db_.id(date), db_.id(k.table),
             placeholders(values.size()));
}

QVariantMap VoucherStore::previewFields(const Issue& issue) const
{
    const VoucherKind& k = *issue.kind;
    // The reviewers stored on the voucher's lines, each once, in line order.
    QStringList reviewers;
    // The ids were collected in id order, so reading slice after slice keeps the line order.
    // Reviewers A, B, A come out as "A、B".
    inSlices(issue.lineIds, [&](const QString& in, const QVariantList& slice) {
        for (const QVariantMap& r :
             db_.rows(QStringLiteral("SELECT 审核人 FROM %1 WHERE id IN (%2) ORDER BY id").arg(db_.id(k.table), in), slice)) {
            const QString name = r.value(QStringLiteral("审核人")).toString().trimmed();
            if (!name.isEmpty() && !reviewers.contains(name))
                reviewers << name;
        }
    });
    // value() gives an empty string where the parameter list is short, while an index would be out
    // of range. The total is the one fixed by prepare(), not a new sum.
    return {{QStringLiteral("参数1"), issue.parameters.value(0)},
            {QStringLiteral("参数2"), issue.parameters.value(1)},
            {QStringLiteral("参数3"), issue.parameters.value(2)},
            {QStringLiteral("参数4"), issue.parameters.value(3)},
            {QStringLiteral("凭证号"), issue.number},
            {QStringLiteral("对方单位"), issue.party},
            {QStringLiteral("凭证名称"), k.title},
            {QStringLiteral("开票日期"), clock::today().toString(QStringLiteral("yyyy年M月d日"))},
            {QStringLiteral("审核人"), reviewers.join(QStringLiteral("、"))},
            // In figures as the lines print their amounts (behind the layout's "￥").
            {QStringLiteral("合计"), num::format(issue.total, QStringLiteral("#,##0.00"))},
            {QStringLiteral("合计大写"), num::capitalYuan(issue.total)}};
}

// Books the Issue only if the database still says what was printed. Each throw inside the
// transaction undoes the lines, the number and the payable together.
VoucherStore::Booked VoucherStore::commit(const Issue& issue) const
{
    Booked booked;
    if (!issue.firstIssue || !issue.kind)
        return booked;
    const VoucherKind& k = *issue.kind;
    const QString table = db_.id(k.table);
    db_.transaction(
        [&] {
            // The lines are tested first, so no number is claimed for an Issue that has none.
            if (issue.lineIds.isEmpty() || !DocumentNumbers::claim(db_, k.numbers(), issue.number, issue.holder))
                throw Refused{vouchers::NumberTakenMessage};
            int issued = 0;
            bool changed = false;
            inSlices(issue.lineIds, [&](const QString& in, const QVariantList& slice) {
                QVariantList params{issue.number};
                params += slice;
                // CK and 是否开单 are tested again because other workstations can work on the lines
                // while the preview is open. Lines that no longer qualify are left out of the
                // count checked below.
                issued += db_.exec(
                    QStringLiteral("UPDATE %1 SET 是否开单 = 1, 凭证号 = ? WHERE id IN (%2) AND CK = 1 AND 是否开单 = 0")
                        .arg(table, in),
                    params);
                for (const QVariantMap& r :
                     db_.rows(QStringLiteral("SELECT * FROM %1 WHERE id IN (%2)").arg(table, in), slice)) {
                    // Read after the update but in the same transaction. The update touches
                    // neither party, quantity nor price, so the comparison is with the values as
                    // they stand now.
                    const PreviewLine line{r.value(k.partyColumn).toString().trimmed(), money(r.value(k.quantityColumn)),
                                           vouchers::lineAmount(k, r)};
                    // A line corrected since the preview (a reviewer's edit in
                    // 加工详情): the paper would not say what is booked.
                    const auto printed = issue.previewed.constFind(r.value(QStringLiteral("id")).toLongLong());
                    // The party is checked twice, against the line as printed and against the
                    // voucher, because the payable is booked to a single party.
                    if (printed == issue.previewed.cend() || printed->party != line.party || line.party != issue.party ||
                        printed->quantity != line.quantity || printed->amount != line.amount)
                        changed = true;
                    booked.quantity = vouchers::exactly([&] { return booked.quantity + line.quantity; });
                    booked.amount = vouchers::exactly([&] { return booked.amount + line.amount; });
                }
            });
            // A line issued, reverse-reviewed or deleted since the preview:
            // the printed voucher would not be the committed one.
            if (issued != issue.lineIds.size())
                throw Refused{vouchers::NumberTakenMessage};
            // Compared only after the count has matched, so a missing line is reported as such and
            // not as a changed one.
            if (changed || booked.amount != issue.total)
                throw Refused{vouchers::LinesChangedMessage};
            // A voucher of no amount owes nothing: no payable is left that
            // no payment could settle.
            if (booked.amount <= num::Money())
                return;
            // 金额 and 应付 start equal. A payment of 300 on a voucher of 1000 later lowers 应付 to 700,
            // while 金额 stays 1000.
            db_.insert(PayableTable, {{QStringLiteral("凭证号"), issue.number},
                                      {QStringLiteral("对方单位"), issue.party},
                                      {QStringLiteral("数量"), booked.quantity.toDouble()},
                                      {QStringLiteral("金额"), booked.amount.toDouble()},
                                      {QStringLiteral("应付"), booked.amount.toDouble()}});
        },
        k.numbers().lockName());
    return booked;
}

// The holder key alone finds the reservation, so the same Issue that prepare() returned must be
// passed in.
void VoucherStore::release(const Issue& issue) const { DocumentNumbers::release(db_, issue.holder); }

bool VoucherStore::renew(const Issue& issue) const { return DocumentNumbers::renew(db_, issue.holder); }

VoucherStore::Issue VoucherStore::prepareForParty(const VoucherKind& kind, const QString& party, const QString& issuer,
                                                  const QString& reviewer) const
{
    // Picks the party's unissued line with the lowest id to stand in for the clicked one;
    // prepare() then gathers the rest of the party's lines from it.
    const QVariant first = db_.scalar(
        db_.firstRowOnly(QStringLiteral("SELECT id FROM %1 WHERE TRIM(%2) = ? AND CK = 1 AND 是否开单 = 0 ORDER BY id")
                             .arg(db_.id(kind.table), db_.id(kind.partyColumn))),
        {party.trimmed()});
    // An invalid value means that no row was found.
    if (!first.isValid())
        throw Refused{};
    Issue issue = prepare(kind, first, false, issuer, false);
    // The guard inside prepare() has already let go, so a failure in the update below needs one of
    // its own.
    HeldUntilShown held(*this, issue);
    // Changed in the Issue as well as in the table, because previewFields() prints from the Issue.
    // prepare() has filled all four entries, so index 3 exists.
    issue.parameters[3] = reviewer.trimmed();
    db_.transaction(
        [&] {
            db_.exec(QStringLiteral("UPDATE 参数传递 SET 参数4 = ?"), {issue.parameters[3]});
        },
        ParameterLock);
    held.keep();
    return issue;
}

// ---------------------------------------------------------------- payment

std::optional<VoucherStore::Open> VoucherStore::openAmount(const QString& number) const
{
    const VoucherKind* k = vouchers::ofNumber(number);
    // A number with an unknown letter counts as a payable and is read from 应付.
    const bool receivable = k && !k->payable;
    const QVariantMap r = db_.firstRow(db_.firstRowOnly(QStringLiteral("SELECT * FROM 应收应付 WHERE 凭证号 = ? ORDER BY id")),
                                       {number.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    const QVariant stored = r.value(receivable ? QStringLiteral("应收") : QStringLiteral("应付"));
    // The amount is returned twice: as exact money for calculating, and as the raw value that
    // pay() puts in its WHERE clause.
    return Open{r.value(QStringLiteral("id")), r.value(QStringLiteral("对方单位")).toString(), money(stored), stored};
}

VoucherStore::Paid VoucherStore::pay(const QString& number, num::Money amount, const QString& counterParty) const
{
    const QString n = number.trimmed();
    const VoucherKind* k = vouchers::ofNumber(n);
    const bool receivable = k && !k->payable;
    // Zero and negative amounts are refused before the lock is taken.
    if (amount <= num::Money())
        throw Refused{receivable ? QStringLiteral("收款金额必须大于0！") : QStringLiteral("打款金额必须大于0！")};
    Paid paid;
    db_.transaction(
        [&] {
            // Read again under the lock, as the amount the window showed may have been paid in
            // part since.
            const std::optional<Open> open = openAmount(n);
            if (!open)
                throw Refused{vouchers::SettledMessage};
            if (open->amount < amount)
                throw Refused{receivable ? vouchers::ReceiptOverMessage : vouchers::PaymentOverMessage};
            // Full means exactly equal: 100.00 on an open 100.005 is a part payment, and 100.005
            // settles it. The three checks that follow apply to part payments only.
            paid.full = amount == open->amount;
            // Processing fees are paid in full only.
            if (!paid.full && k && !k->partAllowed)
                throw Refused{vouchers::FullPaymentOnlyMessage};
            // A part amount beyond the largest amount is refused; an open
            // amount that large is still settled in full.
            if (!paid.full && !num::inRange(amount.toDouble()))
                throw Refused{num::outOfRangeMessage()};
            // Fen are what is paid; an older open amount with more decimals
            // is still settled in full.
            if (!paid.full && !amount.isWholeFen())
                throw Refused{receivable ? vouchers::ReceiptFenMessage : vouchers::PaymentFenMessage};
            // Written only while the row still holds the amount read: an
            // addition committed meanwhile is never overwritten or deleted.
            const QString column = db_.id(receivable ? QStringLiteral("应收") : QStringLiteral("应付"));
            // In SQL "= NULL" is never true, so an empty amount needs IS NULL, which takes no
            // value; the list below therefore gets the amount only when there is one.
            const QString unchanged = open->stored.isNull() ? QStringLiteral("%1 IS NULL").arg(column)
                                                            : QStringLiteral("%1 = ?").arg(column);
            QVariantList params{open->id};
            if (!open->stored.isNull())
                params << open->stored;
            int written = 0;
            if (paid.full) {
                written = db_.exec(QStringLiteral("DELETE FROM 应收应付 WHERE id = ? AND ") + unchanged, params);
                // Settled: no further row of the number stays behind.
                if (written == 1)
                    db_.exec(QStringLiteral("DELETE FROM 应收应付 WHERE 凭证号 = ?"), {n});
            } else {
                const double rest = vouchers::exactly([&] { return (open->amount - amount).toDouble(); });
                // The new amount stands first in the UPDATE. With 1000 open and 300 paid the
                // values are 700, the id, 1000: set 700 where the row still holds 1000.
                params.prepend(rest);
                written = db_.exec(QStringLiteral("UPDATE 应收应付 SET %1 = ? WHERE id = ? AND ").arg(column) + unchanged,
                                   params);
            }
            // No row written means that the amount changed after it was read. The throw comes
            // before the cash row is inserted, so no payment is journaled without its payable.
            if (written != 1)
                throw Refused{vouchers::SettledMessage};
            QVariantMap cash{{QStringLiteral("日期"), clock::today()}, {QStringLiteral("凭证号"), n}};
            if (k) {
                QString party = db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT %1 FROM %2 WHERE 凭证号 = ? ORDER BY id")
                                                                .arg(db_.id(k->partyColumn), db_.id(k->table))),
                                           {n})
                                    .toString()
                                    .trimmed();
                // The name comes from the voucher's first line; the caller's name is the fallback
                // when no line carries the number or its party is blank.
                if (party.isEmpty())
                    party = counterParty.trimmed();
                paid.summary = k->verb + party + (paid.full ? k->fullWords : k->partWords);
                cash.insert(QStringLiteral("摘要"), paid.summary);
                // A purchase payment of 300 puts 300 in both 支出 and 材料费, the total and its
                // breakdown, not 300 split over the two.
                for (const QString& c : k->cashColumns)
                    cash.insert(c, amount.toDouble());
            }
            db_.insert(CashTable, cash);
            // Purchase lines that carry the number but are not marked issued are marked now. After
            // a normal commit() there are none and the update changes nothing.
            if (k && k->letter == QLatin1Char('C'))
                db_.exec(QStringLiteral("UPDATE 采购单 SET 是否开单 = 1 WHERE 凭证号 = ? AND 是否开单 = 0"), {n});
        },
        paymentLock(n));
    return paid;
}

}  // namespace cc
