/*
 * Ties a grid to one table through a record source and shows the product photo for the grid's
 * current row. A row change reaches rowMoved, which remembers the row's 编号 and looks its photo up
 * directly; a search by part of a number runs as a background read instead. Both paths end in
 * showPhoto. A shared counter lets a background lookup notice that a newer one has started.
 */
#include "sales/QuotationList.h"

#include <QLabel>
#include <QSplitter>

#include "core/BackgroundRead.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/RecordSource.h"
#include "masterdata/ProductPhoto.h"
#include "sales/QuoteStore.h"

namespace cc {

QuotationList::QuotationList(QWidget* window, const Db& db, const QString& table, QSplitter* split, DataGrid* grid,
                             QLabel* photo)
    : QObject(window), table_(table), source_(listSource(window, db, table)), photo_(photo)
{
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    // Stretch factors govern how later resizing is shared out, so the starting sizes are set too,
    // in the same two to one ratio.
    split->setSizes({2 * window->width(), window->width()});
    grid->setSource(source_);
    grid->setForcedColumn(QStringLiteral("编号"));
    connect(grid, &DataGrid::rowChanged, this, &QuotationList::rowMoved);
}

ListQuery QuotationList::rows(const QString& where, const QVariantList& params) const
{
    return ListQuery::from(table_).where(where, params).orderBy({QStringLiteral("id")});
}

void QuotationList::showPhoto(const QVariant& productId)
{
    masterdata::showProductPhoto(photo_, productId, source_->db());
}

void QuotationList::showPhotoOf(const QString& number)
{
    try {
        showPhoto(QuoteStore(source_->db()).productIdEqual(number));
    } catch (const DbError&) {
        photo_->clear();
    }
}

void QuotationList::showPhotoContaining(const QString& text)
{
    QVariantList params;
    QString sql;
    try {
        sql = QuoteStore(source_->db()).productIdContainingSql(text, params);
    } catch (const DbError&) {
        photo_->clear();
        return;
    }
    // Each search takes the next count: once searches 4 and 5 have started, the answer to 4 finds
    // the counter at 5 and is dropped.
    const quint64 mine = ++*lookups_;
    BackgroundRead::start(
        source_->db(), sql, params, this,
        [this, mine, text](const BackgroundRead::Result& r) {
            if (mine != lookups_->load())
                return;
            if (!r.ok) {
                // Read again here, where a failure clears the picture.
                try {
                    showPhoto(QuoteStore(source_->db()).productIdContaining(text));
                } catch (const DbError&) {
                    photo_->clear();
                }
                return;
            }
            showPhoto(r.first());
        },
        [lookups = lookups_, mine] { return mine == lookups->load(); });
}

void QuotationList::rowMoved(int row)
{
    // Without a current row the last number and photo stay as they are.
    if (row < 0 || source_->rowCount() == 0)
        return;
    number_ = source_->value(row, QStringLiteral("编号")).toString();
    showPhotoOf(number_);
}

void QuotationList::showLineColumns(DataGrid* grid) { grid->setShownColumns(QuoteStore::lineColumns()); }

}  // namespace cc
