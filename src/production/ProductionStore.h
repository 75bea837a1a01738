#pragma once
// The production detail ledger's database side: the 105 % limit of a process
// step, the remembered households and item defaults, the stock take and the
// store of one entry (all four writes in one transaction, the limit tested
// again there under the order line's lock), and the processing details of an
// order line. No box is shown here: refusals come back as results, failures
// as DbError.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/WriteWatch.h"

namespace cc {

namespace production {
inline const QString Stock = QStringLiteral("库存");  // the household of a withdrawal from stock
inline const QString Accessory = QStringLiteral("附件");
inline const QString SetUnit = QStringLiteral("套");
// The process steps in the order of the window's options.
inline const QStringList Steps = {QStringLiteral("加工"), QStringLiteral("包装"), QStringLiteral("其它"),
                                  QStringLiteral("附件"), QStringLiteral("材料")};
constexpr double LimitFactor = 1.05;

// What the conversion-total box shows: quantity × factor, or the quantity
// text itself when the factor reads 0.
QString conversionTotalText(const QString& quantity, const QString& factor);
// The same as a number (the box's leading number).
double conversionTotal(const QString& quantity, const QString& factor);
// Whether a step of an order line is held within the limit at all.
bool limitApplies(const QString& step, const QString& orderUnit);
// Whether stored + total stays within 105 % of the order quantity (a tail of
// binary fractions of 1e-9 × the order quantity is allowed).
bool withinLimit(double stored, double total, double orderQuantity);
// The refusal messages: nothing stored yet for the step, or a stored sum.
QString firstLimitMessage(const QString& step);
QString secondLimitMessage(const QString& step, double stored);

// The lock under which a step of an order line is tested and written.
QString limitLock(const QString& orderNo, const QString& itemNo);

// Reused by the stock production orders: run inside the caller's transaction.
// Adds the household's remembered row (trimmed values, 提成 only when > 0)
// when it has none, under the table's lock. Returns whether one was added.
bool rememberHousehold(const Db& db, const QVariantMap& row);
// Takes a quantity from the first stock row (lowest ID) of the trimmed name in
// one conditional update; false when there is no such row or not enough stock.
bool takeStock(const Db& db, const QString& name, double quantity);
// Reused by the stock production orders, inside the caller's transaction:
// adds a quantity to the first stock row (lowest ID) of the trimmed name in
// the database (现存数量 = 现存数量 + quantity) and rewrites its 代号 (the
// name's initials), 品名 and 单位; 主管, 备注 and 已用数量 stay. A name not
// yet stocked gets a new row (already 已用数量 0) under a lock on the name,
// so two workstations adding to one new item create one row. Returns whether
// the row was created.
bool addStock(const Db& db, const QString& name, double quantity, const QString& unit, const QString& supervisor,
              const QString& remark);
// The first stock row of the trimmed name, or empty.
QVariantMap stockRow(const Db& db, const QString& name);
}  // namespace production

// One entry as typed into the entry window's boxes (texts as typed).
struct DetailEntry {
    QString orderNo;
    QString itemNo;
    double orderQuantity = 0;
    QString orderUnit;
    QString household;
    QString quantity;
    QString unit;
    QString price;
    QString commission;
    QString factor;
    QString remark;
    QString step = QStringLiteral("加工");
    QString stockItem;  // stock mode only

    bool stockMode() const { return household.trimmed() == production::Stock; }
};

// The boxes a save needs, in the order they are checked.
enum class DetailField { Household, Quantity, Price, Factor, Commission };

class ProductionStore : public WriteWatch {
public:
    explicit ProductionStore(Db db) : db_(std::move(db)) {}

    // ---- checks of a save
    // The first box that is empty or whose number cannot be stored: beyond
    // the largest amount (1e400, "nan", 1e12), no number ("0x10", "abc"),
    // below 0, or with a conversion total or amount beyond the largest
    // amount (num::MaxAmount). Its message is missingMessage().
    static std::optional<DetailField> firstMissing(const DetailEntry& e);
    static QString missingMessage(DetailField field);
    // The entry of the same order line, household and step stored first, if any.
    std::optional<QVariantMap> firstRepeat(const DetailEntry& e) const;
    static QString repeatQuestion(const DetailEntry& e, const QVariantMap& first);

    // ---- the limit
    struct StepSum {
        int entries = 0;
        double total = 0;  // 换算合计 of every stored entry, empty counting 0
    };
    StepSum stepSum(const QString& orderNo, const QString& itemNo, const QString& step) const;
    // The refusal message for a conversion total typed, or nothing when it passes.
    std::optional<QString> limitRefusal(const QString& orderNo, const QString& itemNo, const QString& step,
                                        double orderQuantity, const QString& orderUnit, double total) const;

    // ---- remembered values
    // Household list rows of an item whose household contains the text.
    QList<QVariantMap> households(const QString& itemNo, const QString& householdText) const;
    std::optional<QVariantMap> stepDefault(const QString& itemNo, const QString& step) const;
    std::optional<QVariantMap> unitDefault(const QString& itemNo, const QString& unit) const;
    // Inner packing of the item's first packaging row (empty when none).
    QString innerPacking(const QString& itemNo) const;

    // ---- store
    enum class Outcome { Stored, LimitRefused, NoStockItem, NotEnoughStock, Invalid };
    struct Result {
        Outcome outcome = Outcome::Stored;
        QString message;  // the refusal's message
        QVariant id;      // the new entry
    };
    // Checks the stock item, then in one transaction under the order line's
    // lock: the limit with the final values, the household memory, the item
    // default, the stock take and the entry. A refusal stores nothing.
    // An entry firstMissing() refuses comes back Invalid with the box's
    // message. Throws DbError (nothing stored).
    Result store(const DetailEntry& e) const;

    // ---- processing details of an order line
    struct Summary {
        bool any = false;
        double orderQuantity = 0;
        double done[3] = {0, 0, 0};  // 加工, 包装, 其它
    };
    static QString summaryText(const Summary& s);
    enum class EditResult { Written, Stale, LimitRefused, Invalid };
    // One cell of an unissued entry corrected by a reviewer. A correction
    // of what the limit counts (换算合计), of which limit the entry counts
    // under (生产流程, 单号, 货号) or of the limit itself (订单数量) is tested
    // against the limit of the step the entry counts under afterwards, under
    // the locks of the order lines before and after. A number that is not
    // finite or below 0, a text that is no number, and a correction that takes
    // the entry's amount ((单价 + 提成) × 加工数量) or 换算合计 beyond the
    // largest amount are refused (outOfRangeMessage). message: the refusal.
    // unreviewedOnly: a line reviewed meanwhile is stale too (the review
    // lists correct unreviewed lines only).
    EditResult editDetail(const QVariant& id, const QString& column, const QVariant& value, QString* message,
                          bool unreviewedOnly = false) const;

private:
    Db db_;
};

}  // namespace cc
