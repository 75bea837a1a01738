#pragma once
// Production orders (生产单): the factory's own plan of what to produce for
// one ship date. An order's number is a number of the day (1341, 1341-1 ..
// 1341-5 for 2013-04-01); the window shows the first free one and confirms
// it when it adds the order's first line, in the insert's transaction under
// the number lock. No box is shown here: failures come back as DbError.

#include <QDate>
#include <QString>
#include <QVariant>

#include "core/Db.h"
#include "core/DocumentNumbers.h"

namespace cc {

// One line as typed into the production order window's boxes.
struct ProductionOrderLine {
    QString number;
    QDate date;
    QString item;  // stored as typed
    QString contract;
    QString cartons;
    QString quantity;
    QString unit;
    QString staff1;
    QString staff2;
    bool secondStaffShown = false;  // 负责人2 is written only from a shown box
    QString remark;
};

class ProductionOrderStore {
public:
    // Said when every number of a ship date is taken.
    static inline const QString NumbersUsedUp = QStringLiteral("该发货日期的单号已用完，请选择其他发货日期！");

    explicit ProductionOrderStore(Db db) : db_(std::move(db)) {}

    // The first free number of the ship date; empty when all six are taken.
    QString newNumber(const QDate& date) const;
    // Whether any line carries the number.
    bool exists(const QString& number) const;

    // The packaging rows of an item number (equal as typed): how many there
    // are (0, 1, or 2 for "several") and the first one's values.
    struct Packing {
        int rows = 0;
        QString unit;
        QString rate;  // 包装率 as text (empty when the column is empty)
        QString staff1, staff2, staff3;
    };
    Packing packing(const QString& item) const;
    // What the carton box shows: quantity ÷ rate, unrounded; empty when the
    // rate reads 0 (empty, 0, or no packaging row).
    static QString cartonsText(const QString& quantity, const QString& rate);
    // The 姓名 of the one employee whose initials contain the text; empty
    // when none or several do (or the text is empty).
    QString staffName(const QString& initials) const;
    // What staffName reads: the 姓名 of at most two such employees, by id
    // (one row: that employee's name; two: several match).
    static QString staffNameStatement(const cc::Db& db, const QString& initials, QVariantList& params);

    struct Added {
        QString number;  // the number stored under; empty: every number of the date is taken, nothing stored
        QVariant id;
    };
    // Adds a line. With confirmNumber (a number formed from the date and not
    // yet used by this window) the number is confirmed first under the
    // number lock: still free it stays, taken meanwhile the line goes under
    // the date's next free number. Otherwise the line joins the order named.
    Added add(const ProductionOrderLine& line, bool confirmNumber) const;

private:
    Db db_;
};

}  // namespace cc
