#pragma once
// The photo of one product row (by its identity) in an image, through the
// shared photo procedures; a product without a photo leaves the image empty.

#include <QVariant>

#include "core/Db.h"

class QLabel;

namespace cc::masterdata {

// Reads the photo on db (the window's connection).
bool showProductPhoto(QLabel* image, const QVariant& productId, const Db& db);

}  // namespace cc::masterdata
