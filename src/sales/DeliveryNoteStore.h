#pragma once
// Delivery notes (发货单): one row per note with its month key, by which the
// query finds a month's notes, optionally of one purchaser and paid state.

#include <QDate>
#include <QString>
#include <QVariantList>

#include "core/Db.h"

namespace cc {

struct DeliveryNote {
    QDate shipDate;
    QString purchaser;  // as typed
    double amount = 0;
    bool taxIncluded = false;
    bool paid = false;
};

// The condition of one query, its values bound.
struct DeliveryFilter {
    QString where;
    QVariantList params;
};

class DeliveryNoteStore {
public:
    explicit DeliveryNoteStore(Db db) : db_(std::move(db)) {}

    static inline const QString AmountMessage = QStringLiteral("总金额必须为数字！");

    // 2013年3月 for any day of March 2013.
    static QString monthKey(const QDate& date);
    // The condition of a query: the month (year and month list texts), the
    // exact purchaser when given, the paid state unless every note of the month is asked for.
    static DeliveryFilter filter(const QString& year, const QString& month, const QString& purchaser, bool allOfMonth,
                                 bool paid);
    // "合计：" + the sum + "元整" (nothing between them without a note).
    QString sumLabel(const DeliveryFilter& f) const;
    // The statement sumLabel reads (its values: f.params) and the label of its result.
    static QString sumStatement(const DeliveryFilter& f);
    static QString sumLabelOf(const QVariant& sum);
    // The notes of a condition as the print reads them (every column, by id).
    static QString printStatement(const DeliveryFilter& f);

    void add(const DeliveryNote& note) const;

private:
    Db db_;
};

}  // namespace cc
