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
    // The photo connection stays open once opened; each row reads its own photo.
    if (!modMain::PhotoConn && db.isValid())
        modMain::OpenConn(db);
    if (!modMain::PhotoConn && !modMain::OpenConn())
        return false;
    if (!modMain::OpenRs(QStringLiteral("SELECT photo FROM pet WHERE id = ?"), {productId}))
        return false;
    if (modMain::PhotoRs.atEnd()) {
        image->clear();
        return false;
    }
    return modMain::ShowPhoto(image);
}

}  // namespace cc::masterdata
