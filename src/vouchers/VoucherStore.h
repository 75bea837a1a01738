#pragma once
// Review, vouchers and payments over the purchase (采购单), processing
// (生产明细账) and stock production (库存生产单) lines:
//
// - review: the listed lines become reviewed (CK = 1, 审核人), all or none;
// - issue: a reviewed line's party gets a numbered voucher. prepare() takes
//   the number shown in the preview, held for that preview alone
//   (DocumentNumbers::reserve), fixes the lines the preview prints by their
//   ids and overwrites the print parameters (参数传递); commit() runs when
//   the print is sent: under the kind's number lock it issues the held
//   number, marks exactly those lines issued and books the payable
//   (应收应付), all or nothing; release() gives the number back when the
//   preview closes without printing;
// - reverse review: a voucher's lines go back to unreviewed, its payable and
//   every cash row of its number are deleted;
// - payment: a payable is paid or a receivable received, in part or in full,
//   under a lock of the voucher, with one row of the cash journal (现金日记账).
//
// Money is exact (num::Money); refusals are thrown as Refused (core/Outcome.h)
// with the text the window shows, after the transaction has been undone.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/Numbers.h"
#include "core/Outcome.h"

namespace cc {

// One kind of voucher: where its lines live, how a line's money is counted,
// which layout prints it and how its payment is booked.
struct VoucherKind {
    QChar letter;            // "C", "J", "K"; "X" customer orders
    QString kind;            // "采购单", "加工单", "库存单"; empty for "X"
    QString table;           // the line table
    QString partyColumn;     // 供应商名称, 加工户, 客户名称
    QString quantityColumn;  // 数量, 加工数量
    bool withBonus = false;  // the line amount is (单价 + 提成) × quantity, else 单价 × quantity
    QString itemColumn;      // what the voucher prints as the item: 货号 or 品名
    QString layout;          // the voucher's layout in CReport
    QString title;           // its title: "采购凭证" ...
    // The payment: "付"/"收" + party + words; the cash columns it fills.
    QString verb;
    QString fullWords;
    QString partWords;
    QStringList cashColumns;  // 支出 with 材料费 or 加工费; 收入
    bool partAllowed = true;  // processing vouchers are paid in full only
    bool payable = true;      // "X" vouchers are receivables

    NumberRule numbers() const { return numbering::voucher(letter, table); }
    bool isLineVoucher() const { return !kind.isEmpty(); }
};

namespace vouchers {

// Runs an exact-money computation; an amount beyond the money type's range
// is refused as a failed write would be, so nothing is stored.
template <class F>
auto exactly(F f)
{
    try {
        return f();
    } catch (const std::overflow_error&) {
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    }
}
const QList<VoucherKind>& kinds();
// By the first letter of a voucher number; nullptr for an unknown letter.
const VoucherKind* ofNumber(const QString& number);
// By "采购单", "加工单", "库存单"; nullptr otherwise.
const VoucherKind* named(const QString& kind);
// The money of one line of a row holding 单价, 提成 and the quantity column.
num::Money lineAmount(const VoucherKind& kind, const QVariantMap& row);
// The text of a voucher that cannot be issued as it was previewed.
inline const QString NumberTakenMessage =
    QStringLiteral("单据或凭证号已被其他工作站使用，本凭证未开出，请重新开单！");
inline const QString SettledMessage = QStringLiteral("该凭证已结清或已在其他工作站变动，请重新选择！");
// The text of a voucher whose lines another workstation issued between
// preview and print, naming the voucher (or vouchers) they are on now.
QString issuedElsewhereMessage(const QStringList& numbers);
// The text of a voucher of which a line was reverse-reviewed or deleted
// between preview and print.
inline const QString LinesWithdrawnMessage =
    QStringLiteral("凭证所列的行在预览后已被撤销审核或删除，本凭证未开出，请重新开单！");
// The text of a voucher whose lines were corrected between preview and print.
inline const QString LinesChangedMessage =
    QStringLiteral("凭证所列的行在预览后已被修改（对方单位、数量或金额），本凭证未开出，请重新开单！");
// The texts of a payment or receipt typed with more than two decimals.
inline const QString PaymentFenMessage = QStringLiteral("打款金额最多只能有两位小数（精确到分）！");
inline const QString ReceiptFenMessage = QStringLiteral("收款金额最多只能有两位小数（精确到分）！");
// The texts of a payment or receipt above the open amount, and of a part
// payment of a processing voucher (paid in full only).
inline const QString PaymentOverMessage = QStringLiteral("打款金额超过欠款金额！");
inline const QString ReceiptOverMessage = QStringLiteral("收款金额超过应收金额！");
inline const QString FullPaymentOnlyMessage = QStringLiteral("加工凭证只能付全款！");
}  // namespace vouchers

class VoucherStore {
public:
    explicit VoucherStore(Db db) : db_(std::move(db)) {}

    // ---- review
    // Marks exactly these lines reviewed by the reviewer, in one transaction;
    // when any of them is reviewed already or gone, nothing is reviewed and
    // Refused (empty text) is thrown.
    void review(const VoucherKind& kind, const QVariantList& ids, const QString& reviewer) const;

    struct Payments {
        int count = 0;
        num::Money sum;
    };
    // The cash rows carrying the number (paid or received).
    Payments paymentsOf(const QString& number) const;
    // The question asked before a reverse review deletes payments.
    static QString reversePaymentsQuestion(const QString& number, const Payments& p);
    // Voids the voucher: its reviewed lines of the kind whose party contains
    // partyText go back to unreviewed ("0", "NoThing"); when any did, its
    // 应收应付 row and every cash row of the number are deleted. One
    // transaction; returns the lines voided (0: nothing changed).
    int reverseReview(const VoucherKind& kind, const QString& number, const QString& partyText) const;

    // ---- issue
    // A line as the preview printed it.
    struct PreviewLine {
        QString party;
        num::Money quantity;
        num::Money amount;
    };
    struct Issue {
        const VoucherKind* kind = nullptr;
        QString number;
        QString holder;       // the preview's key under which it holds number; empty for a reprint
        QString party;        // 对方单位 of the payable, the voucher's party
        bool firstIssue = true;
        QVariantList lineIds;  // the lines the preview prints and the commit issues
        QStringList parameters;  // 参数1 .. 参数4 as written
        num::Money total;      // of the lines listed at the preview
        QHash<qlonglong, PreviewLine> previewed;  // each line by id as the preview printed it
    };
    // The voucher of a clicked line (by its id). A first issue takes the
    // party's reviewed unissued lines (stock vouchers: the clicked line's
    // household) and holds a number of the kind for this preview: the lowest
    // given back, else the next free one; another preview of the kind
    // meanwhile takes another number. A reprint takes the line's stored
    // number and the reviewed lines carrying it and holds nothing.
    // reviewedBox: the issuing window's "已审核" box (参数4). Throws Refused
    // when the line is gone; nothing is held after a throw.
    Issue prepare(const VoucherKind& kind, const QVariant& clickedId, bool reprint, const QString& issuer,
                  bool reviewedBox) const;
    // The first issue of a party's voucher without a clicked line (the
    // splash 加工凭证): the party's reviewed unissued lines of the kind under
    // the next number, 参数4 the reviewer's name. Refused (empty text) when
    // the party has no such line.
    Issue prepareForParty(const VoucherKind& kind, const QString& party, const QString& issuer,
                          const QString& reviewer) const;
    // The rows a voucher's layout prints (its lines by id) and the values of
    // its templates.
    QString previewStatement(const Issue& issue, QVariantList& values) const;
    QVariantMap previewFields(const Issue& issue) const;

    struct Booked {
        num::Money quantity;
        num::Money amount;
    };
    // Issues a first-issue voucher: issues its held number and its lines by
    // id under the kind's number lock, then books the payable; all in one
    // transaction. Refused, naming the cause, when a line was issued on
    // another voucher meanwhile (issuedElsewhereMessage with its number),
    // reverse-reviewed or deleted (LinesWithdrawnMessage), or corrected in
    // party, quantity or amount (LinesChangedMessage), and when the number
    // is no longer this preview's: another preview took it over after the
    // lease ran out, or a row carries it (NumberTakenMessage). A reprint
    // commits nothing.
    Booked commit(const Issue& issue) const;
    // The preview closed without printing (or was refused): its number is
    // given back for the next preview of the kind.
    void release(const Issue& issue) const;
    // The open preview keeps its number for another lease; false when it no
    // longer holds it.
    bool renew(const Issue& issue) const;

    // ---- payment
    struct Open {
        QVariant id;
        QString party;  // 对方单位
        num::Money amount;  // 应付 (payables) or 应收 (receivables)
        QVariant stored;    // that amount as the row holds it
    };
    // The voucher's first 应收应付 row; nothing when there is none.
    std::optional<Open> openAmount(const QString& number) const;
    struct Paid {
        bool full = false;
        QString summary;  // 摘要 of the cash row
    };
    // Pays (or receives) amount on the voucher in one transaction under its
    // lock (numbering::payableLock, which every writer of the row takes): the
    // open amount is read again; Refused (SettledMessage) when the row is
    // gone, (PaymentOverMessage, ReceiptOverMessage) when the open amount is
    // below the amount, (FullPaymentOnlyMessage) for a part payment of a kind
    // paid in full only, (num::outOfRangeMessage) for a part amount beyond
    // the largest amount, (PaymentFenMessage, ReceiptFenMessage) for an
    // amount of more than two decimals that is not the whole open amount.
    // The exact rest settles in full; the row is written, or deleted, only
    // while it still holds the amount read.
    // counterParty names the cash row when the voucher has no line left.
    Paid pay(const QString& number, num::Money amount, const QString& counterParty) const;
    static QString paymentLock(const QString& number) { return numbering::payableLock(number); }

private:
    Db db_;
};

}  // namespace cc
