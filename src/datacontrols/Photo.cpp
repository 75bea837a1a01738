/*
 * Reads product rows and shows a row's photo. Both functions do their work in a lambda run by
 * ui::attempt and throw DbError for their own checks too, so these are reported like a failed
 * read.
 */
#include "datacontrols/Photo.h"

#include <QLabel>
#include <QPixmap>
#include <QSqlQuery>

#include "datacontrols/StoreCall.h"

namespace cc::photo {

std::optional<cc::ResultSet> OpenRs(const cc::Db& conn, const QString& sql, const QVariantList& values)
{
    const auto read = [&] {
        if (!conn.isValid())
            throw cc::DbError(QStringLiteral("连接未打开"), QStringLiteral("3704"));
        QSqlQuery q = conn.query(sql, values);
        return cc::ResultSet::fromQuery(q);
    };
    return ui::attempt(nullptr, read, QStringLiteral("打开记录集错误"));
}

bool ShowPhoto(const cc::ResultSet& rows, QLabel* image, const QString& column)
{
    // Whatever happens, the image never goes on showing another product's
    // photo beside this one.
    image->clear();
    const auto shown = [&] {
        if (rows.atEnd())
            throw cc::DbError(QStringLiteral("没有当前记录"), QStringLiteral("3021"));
        if (rows.columnIndex(column) < 0)
            throw cc::DbError(QStringLiteral("找不到列：") + column, QStringLiteral("3265"));
        const QByteArray bytes = rows.field(column).toByteArray();
        // Must come before decoding: empty bytes would fail to load and raise the invalid picture
        // error for a product that simply has no photo.
        if (bytes.isEmpty())
            return false;  // a product without a photo
        QPixmap picture;
        if (!picture.loadFromData(bytes))
            throw cc::DbError(QStringLiteral("无效的图片"), QStringLiteral("481"));
        image->setPixmap(picture);
        return true;
    };
    // A failed attempt holds no value and counts as no photo shown.
    return ui::attempt(nullptr, shown, QStringLiteral("错误")).value_or(false);
}

}  // namespace cc::photo
