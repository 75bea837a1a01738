/*
 * Fills a combo box from one column of a query and remembers that query, so refill() can repeat it
 * later. fill() reports failure by its result and leaves the list empty.
 */
#include "datacontrols/DataCombo.h"

#include <QSqlRecord>

#include "datacontrols/StoreCall.h"

namespace cc {

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent) {}

void DataCombo::fillList(QComboBox* box, const Db& db, const QString& select, const QVariantList& params,
                         const QString& listColumn)
{
    QSqlQuery q = db.query(select, params);
    const int col = listColumn.isEmpty() ? 0 : q.record().indexOf(listColumn);
    const QString text = box->currentText();
    // clear() and addItems() change the current text; blocked signals keep a bound column from
    // being overwritten meanwhile.
    const QSignalBlocker block(box);
    box->clear();
    QStringList items;
    // A column name the query lacks gives -1, which becomes the first column.
    while (q.next())
        items << q.value(qMax(col, 0)).toString();
    box->addItems(items);
    if (box->isEditable())
        box->setEditText(text);
}

bool DataCombo::fill(const Db& db, const QString& select, const QVariantList& params, const QString& listColumn)
{
    // Remembered before the attempt, so refill() can retry a query that failed.
    db_ = db;
    select_ = select;
    params_ = params;
    listColumn_ = listColumn;
    if (ui::attempt(this, [&] { fillList(this, db, select, params, listColumn); }, QStringLiteral("打开记录集错误")))
        return true;
    clear();
    return false;
}

// Without a remembered query there is nothing to do, which counts as success.
bool DataCombo::refill() { return select_.isEmpty() || fill(db_, select_, params_, listColumn_); }

}  // namespace cc
