/*
 * Reads the photo column of one pet row by its id and hands the result to the image label; with no
 * id, or no row for it, the label is cleared.
 */
#include "masterdata/ProductPhoto.h"

#include <QLabel>

#include "datacontrols/Photo.h"

namespace cc::masterdata {

bool showProductPhoto(QLabel* image, const QVariant& productId, const Db& db)
{
    if (!productId.isValid() || productId.isNull()) {
        image->clear();
        return false;
    }
    const std::optional<ResultSet> rows = photo::OpenRs(db, QStringLiteral("SELECT photo FROM pet WHERE id = ?"), {productId});
    if (!rows)
        return false;
    if (rows->atEnd()) {
        image->clear();
        return false;
    }
    return photo::ShowPhoto(*rows, image);
}

}  // namespace cc::masterdata
