#pragma once
// The photo of one product row (by its identity) in an image, through the
// shared photo procedures; a product without a photo leaves the image empty.

#include <QVariant>

class QLabel;

namespace cc::masterdata {

bool showProductPhoto(QLabel* image, const QVariant& productId);

}  // namespace cc::masterdata
