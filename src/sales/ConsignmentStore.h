#pragma once
// The sea-export consignment list (出口委托): one list for all workstations,
// each line an item with its total quantity and what follows from its
// packaging data: cartons, weights, carton size and volume.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/Db.h"
#include "masterdata/PackingStore.h"

namespace cc {

// The computed boxes of a line, as texts; empty where nothing can be
// computed (no packaging row, 包装率 0).
struct ConsignmentFigures {
    QString cartons;  // 件数: quantity / 包装率
    QString gross;    // 毛重合计: cartons × 毛重
    QString net;      // 净重合计: cartons × 净重
    QString size;     // 尺码: 尺码1×尺码2×尺码3
    QString volume;   // 体积: 尺码1 × 尺码2 × 尺码3 × cartons / 1000000, in cubic metres
};

class ConsignmentStore {
public:
    explicit ConsignmentStore(Db db) : db_(std::move(db)) {}

    static inline const QString ZeroRateMessage = QStringLiteral("此货号包装率为0，请先修改包装资料！");

    // The figures of a quantity of an item; the weights and volume are taken
    // from the cartons as shown (15 significant digits).
    static ConsignmentFigures figures(const std::optional<PackingInfo>& packing, const QString& quantity);

    // Stores a line of the item (货号 trimmed) with the quantity; throws
    // DbError, outOfRangeMessage() for a quantity that is no number or
    // beyond the largest amount (num::MaxAmount), or whose cartons or value
    // (quantity × 单价) are.
    void add(const QString& itemNo, const PackingInfo& packing, const QString& quantity) const;
    // Deletes every line of the item.
    void removeItem(const QString& itemNo) const;
    void clear() const;
    bool isEmpty() const;
    // Every line, by id (the workbook and the print take them all).
    QList<QVariantMap> lines() const;

private:
    Db db_;
};

}  // namespace cc
