#pragma once
// A combo box whose list comes from a statement: the login's name list, a
// product's category list. Its text can also be bound to a column of a
// record source (RecordSource::bind), as a data-bound combo is.

#include <QComboBox>
#include <QVariantList>

#include "core/Db.h"

namespace cc {

class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);

    // Lists the values of listColumn (the first column when empty) of the
    // statement's rows, in the order returned; the typed text is kept. On a
    // failure the error box ("打开记录集错误") is shown, the list is left
    // empty and false returned.
    bool fill(const Db& db, const QString& select, const QVariantList& params = {}, const QString& listColumn = {});
    // Reads the list again with the last connection and statement.
    bool refill();

    // The same for any combo box; throws DbError.
    static void fillList(QComboBox* box, const Db& db, const QString& select, const QVariantList& params = {},
                         const QString& listColumn = {});

private:
    Db db_;
    QString select_;
    QVariantList params_;
    QString listColumn_;
};

}  // namespace cc
