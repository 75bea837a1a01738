// Product photos on the engine under test: the photo is decoded in memory,
// a product without a photo clears the picture, and the failures show the
// shared error boxes with their captions.
#include <QtTest>

#include <QBuffer>
#include <QLabel>

#include "datacontrols/MessageBox.h"
#include "datacontrols/Photo.h"
#include "core/SharedState.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {

// A small product table of the test's own with a photo column.
void createProducts(const Db& db)
{
    const QString blob = TestHome::isPostgres() ? QStringLiteral("bytea") : QStringLiteral("blob");
    db.exec(QStringLiteral("CREATE TABLE photo_products (编号 varchar(20), photo %1)").arg(blob));
    const QList<QPair<QString, QVariant>> rows{{QStringLiteral("P1"), testing::pictureBytes(40, 30, Qt::red)},
                                               {QStringLiteral("P2"), QVariant(QMetaType(QMetaType::QByteArray))},
                                               {QStringLiteral("P3"), QByteArray("not a picture")},
                                               {QStringLiteral("P4"), testing::pictureBytes(20, 10, Qt::blue)}};
    for (const auto& [number, photo] : rows)
        db.exec(QStringLiteral("INSERT INTO photo_products (编号, photo) VALUES (?, ?)"), {number, photo});
}

bool showProduct(const Db& conn, QLabel* image, const QString& number)
{
    const auto rows = photo::OpenRs(conn, QStringLiteral("SELECT * FROM photo_products WHERE 编号 = ?"), {number});
    return rows && !rows->atEnd() && photo::ShowPhoto(*rows, image);
}

}  // namespace

class TestPhoto : public QObject {
    Q_OBJECT
private slots:
    void photosShowAndClear()
    {
        TestHome home;
        createProducts(home.db());
        QLabel image;
        const Db conn = home.db();

        QVERIFY(showProduct(conn, &image, QStringLiteral("P1")));
        QCOMPARE(image.pixmap().size(), QSize(40, 30));
        QVERIFY(showProduct(conn, &image, QStringLiteral("P4")));  // the second photo shows its own picture
        QCOMPARE(image.pixmap().size(), QSize(20, 10));
        QVERIFY(!QDir(home.path(QStringLiteral("Tmp"))).exists());  // decoded in memory

        // A product without a photo: the picture is cleared, no box.
        QVERIFY(!showProduct(conn, &image, QStringLiteral("P2")));
        QVERIFY(image.pixmap().isNull());
        QVERIFY(msg::script::shown().isEmpty());

        // Bytes that are no picture: the box captioned "错误", picture cleared.
        showProduct(conn, &image, QStringLiteral("P1"));
        QVERIFY(!showProduct(conn, &image, QStringLiteral("P3")));
        QVERIFY(image.pixmap().isNull());
        QCOMPARE(msg::script::shown().size(), 1);
        QCOMPARE(msg::script::shown().first().caption, QStringLiteral("错误"));
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::Critical);
        QVERIFY(msg::script::shown().first().text.startsWith(QStringLiteral("错误描述:")));
        QVERIFY(msg::script::shown().first().text.contains(QStringLiteral("\n;错误代码:")));
    }

    void missingProductLeavesTheResultAtItsEnd()
    {
        TestHome home;
        createProducts(home.db());
        const Db conn = home.db();
        const auto none = photo::OpenRs(conn, QStringLiteral("SELECT * FROM photo_products WHERE 编号 = ?"), {QStringLiteral("P9")});
        QVERIFY(none);
        QVERIFY(none->atEnd());
        QCOMPARE(none->RecordCount(), 0);
        const auto all = photo::OpenRs(conn, QStringLiteral("SELECT * FROM photo_products"));
        QVERIFY(all);
        QCOMPARE(all->RecordCount(), 4);
        QVERIFY(msg::script::shown().isEmpty());
    }

    void failuresShowTheirBoxes()
    {
        TestHome home;
        const Db conn = home.db();
        QVERIFY(!photo::OpenRs(conn, QStringLiteral("SELECT * FROM 没有的表")));
        QCOMPARE(msg::script::shown().last().caption, QStringLiteral("打开记录集错误"));
        QVERIFY(msg::script::shown().last().text.startsWith(QStringLiteral("错误描述:")));

        // No connection.
        QVERIFY(!photo::OpenRs(Db(), QStringLiteral("SELECT 1")));
        QCOMPARE(msg::script::shown().last().caption, QStringLiteral("打开记录集错误"));
    }
};

QTEST_MAIN(TestPhoto)
#include "tst_photo.moc"
