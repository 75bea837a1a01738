#pragma once
// The list beside the sample photo in the quotation windows: the products
// a quotation is built from (pet), the lines of the stored quotations
// (报价产品明细). The list takes two thirds of the top of the window and the
// photo the rest; its grid keeps the product number (编号) in view, it is
// read in the order its rows were added, and moving to a row shows the
// photo of that row's product.

#include <QObject>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>

#include "core/Db.h"
#include "core/ListQuery.h"

class QLabel;
class QSplitter;
class QWidget;

namespace cc {

class DataGrid;
class RecordSource;

class QuotationList : public QObject {
public:
    // A list of table on db, shown in grid beside photo in split (the list
    // first); grid, photo and the list's rows belong to window.
    QuotationList(QWidget* window, const Db& db, const QString& table, QSplitter* split, DataGrid* grid,
                  QLabel* photo);

    RecordSource* source() const { return source_; }
    // The table the list reads.
    const QString& table() const { return table_; }
    // The list's rows in the order they were added, narrowed by where (with
    // its bound values; empty: every row).
    ListQuery rows(const QString& where = {}, const QVariantList& params = {}) const;

    // The photo of the first product whose 编号 is number, or contains text;
    // the picture is cleared when there is none or the lookup fails (the
    // photo only illustrates the list, which stays usable). The product
    // containing a text is looked up off the window's thread (a text found
    // in nearly every product, or in none, reads many); only the newest
    // lookup shows its photo.
    void showPhotoOf(const QString& number);
    void showPhotoContaining(const QString& text);

    // The product number of the last photo lookup: the 编号 of the row moved
    // to, or what the window set.
    QString number() const { return number_; }
    void setNumber(const QString& number) { number_ = number; }

    // Shows the columns of a quotation line (stored or being collected) in grid.
    static void showLineColumns(DataGrid* grid);

private:
    void rowMoved(int row);
    void showPhoto(const QVariant& productId);

    QString table_;
    RecordSource* source_;
    QLabel* photo_;
    QString number_;
    std::shared_ptr<std::atomic<quint64>> lookups_ = std::make_shared<std::atomic<quint64>>(0);
};

}  // namespace cc
