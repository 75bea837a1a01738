#pragma once
// The photo procedures of the product windows: a connection and a result
// set over the product table, and the picture of the current row's photo
// column shown in an image. Failures show the shared error box
// ("错误描述:" ... ";错误代码:" ...) and return false.

#include <QString>
#include <QVariantList>

#include <optional>

#include "core/Db.h"
#include "core/ResultSet.h"

class QLabel;

namespace modMain {

// The photo connection and the rows whose photo is shown; the callers test
// PhotoRs for its end and its row count.
inline std::optional<cc::Db> PhotoConn;
inline cc::ResultSet PhotoRs;

// Opens PhotoConn on ConnStr; box "打开数据库错误" on failure.
bool OpenConn();
// Makes the connection a window works on (its login context's) PhotoConn.
void OpenConn(const cc::Db& db);
// Reads the statement (a SELECT over the products, values bound) into
// PhotoRs, positioned on its first row; box "打开记录集错误" on failure.
bool OpenRs(const QString& sql, const QVariantList& values = {});
// Shows the photo of PhotoRs's current row in the image, decoded in memory.
// A row without a photo clears the image and returns false without a box;
// no current row or bytes that are no picture clear it too and show the box
// captioned "错误".
bool ShowPhoto(QLabel* image, const QString& column = QStringLiteral("photo"));

}  // namespace modMain
