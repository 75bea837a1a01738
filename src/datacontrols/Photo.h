#pragma once
// The photo procedures of the product windows (cc::photo): the rows of a statement over
// the product table read on the window's connection, and the picture of a
// row's photo column shown in an image. The caller keeps the rows. Failures show the shared error box ("错误描述:" ... ";错误代码:" ...).

#include <QString>
#include <QVariantList>

#include <optional>

#include "core/Db.h"
#include "core/ResultSet.h"

class QLabel;

namespace cc::photo {

// Reads the statement (a SELECT over the products, values bound) on conn,
// positioned on its first row; box "打开记录集错误" and nothing on failure.
std::optional<cc::ResultSet> OpenRs(const cc::Db& conn, const QString& sql, const QVariantList& values = {});
// Shows the photo of the current row of rows in the image, decoded in memory.
// A row without a photo clears the image and returns false without a box;
// no current row or bytes that are no picture clear it too and show the box
// captioned "错误".
bool ShowPhoto(const cc::ResultSet& rows, QLabel* image, const QString& column = QStringLiteral("photo"));

}  // namespace cc::photo
