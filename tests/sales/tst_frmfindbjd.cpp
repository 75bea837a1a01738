// The quotation query: the number and product filters over headers and
// lines, the photo that follows them, and a double-click on a header.
#include <QtTest>

#include "core/BackgroundRead.h"
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "sales/FrmFindBjd.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Products P1 (40×30 photo), P2 (20×10), X9 without photo; quotations
// Bjd0001 (P1, P2), Bjd0002 (P2), Bjd0010 (X9).
void addQuotations(const Db& db)
{
    // Product numbers link to the quotation lines below. The photos share one colour and differ in
    // size, so the size of the shown pixmap alone tells which product's picture is up.
    testing::addProduct(db, QStringLiteral("P1"), {}, {.photo = testing::pictureBytes(40, 30, Qt::red)});
    testing::addProduct(db, QStringLiteral("P2"), {}, {.photo = testing::pictureBytes(20, 10, Qt::red)});
    testing::addProduct(db, QStringLiteral("X9"));
    // The digits overlap on purpose: 0001 occurs in one number, while 001 occurs in both Bjd0001
    // and Bjd0010.
    for (const char* no : {"Bjd0001", "Bjd0002", "Bjd0010"})
        db.insert(QStringLiteral("报价单"), {{QStringLiteral("单号"), QString::fromLatin1(no)}});
    // The order matters, since tests address the unfiltered lines by row: row 1 is P2 of Bjd0001
    // and row 3 is X9 of Bjd0010.
    const QList<QPair<const char*, const char*>> lines = {{"Bjd0001", "P1"}, {"Bjd0001", "P2"}, {"Bjd0002", "P2"}, {"Bjd0010", "X9"}};
    for (const auto& [no, product] : lines)
        db.insert(QStringLiteral("报价产品明细"),
                  {{QStringLiteral("单号"), QString::fromLatin1(no)}, {QStringLiteral("编号"), QString::fromLatin1(product)}});
}

// Numbers and products holding % _ and a quote: as patterns the typed texts
// would match every quotation and product. PX1 (40×30 photo) comes first.
void addQuotationsWithWildcards(const Db& db)
{
    // Read as a pattern, P%1 would match PX1 as well, so the row that types P%1 expects one line
    // and the smaller photo, which belongs to the product really named that way.
    testing::addProduct(db, QStringLiteral("PX1"), {}, {.photo = testing::pictureBytes(40, 30, Qt::red)});
    testing::addProduct(db, QStringLiteral("P%1"), {}, {.photo = testing::pictureBytes(20, 10, Qt::red)});
    // J%0 occurs literally only in BJ%01, but as a pattern it would also fit BJX03. The quote in
    // BJ_'02 would end a text literal if the typed number were pasted into a statement.
    const QList<QPair<QString, QString>> quotations = {{QStringLiteral("BJ%01"), QStringLiteral("P%1")},
                                                       {QStringLiteral("BJ_'02"), QStringLiteral("PX1")},
                                                       {QStringLiteral("BJX03"), QStringLiteral("PX1")}};
    for (const auto& [no, item] : quotations) {
        db.insert(QStringLiteral("报价单"), {{QStringLiteral("单号"), no}});
        db.insert(QStringLiteral("报价产品明细"), {{QStringLiteral("单号"), no}, {QStringLiteral("编号"), item}});
    }
}

// A null pixmap reports 0×0, whereas a default QSize is -1×-1. Mapping null to QSize() lets the
// tests write "no photo" as QSize().
QSize photoSize(FrmFindBjd* w) { return testing::child<QLabel>(w, "imgFile")->pixmap().isNull() ? QSize() : testing::child<QLabel>(w, "imgFile")->pixmap().size(); }
}  // namespace

// Every test fills its own TestHome before it opens the window, because the lists and the first
// photo are read at opening. A failed check returns from the test early, so windows are closed in
// cleanup, which Qt Test runs after each test and each data row.
class TestFrmFindBjd : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    // The number box narrows both lists, the product box only the lines: P2 leaves all 3 headers
    // but 2 lines. The photo expected is that of the first product matching the product box,
    // whatever the number box holds. With 0002 and P the one line left is P2, yet the photo is
    // P1's 40×30.
    void filters_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("headers");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<bool>("wildcards");  // the quotations with % _ and a quote
        QTest::newRow("nothing typed") << "" << "" << 3 << 4 << QSize(40, 30) << false;
        QTest::newRow("digits of one number") << "0001" << "" << 1 << 2 << QSize(40, 30) << false;
        QTest::newRow("digits of two numbers") << "001" << "" << 2 << 3 << QSize(40, 30) << false;
        QTest::newRow("product of two quotations") << "" << "P2" << 3 << 2 << QSize(20, 10) << false;
        QTest::newRow("product without photo") << "" << "X9" << 3 << 1 << QSize() << false;
        QTest::newRow("no such product") << "" << "Q" << 3 << 0 << QSize() << false;
        QTest::newRow("both boxes") << "0002" << "P" << 1 << 1 << QSize(40, 30) << false;
        QTest::newRow("percent in a number") << "J%0" << "" << 1 << 1 << QSize(40, 30) << true;
        QTest::newRow("underscore and quote in a number") << "J_'" << "" << 1 << 1 << QSize(40, 30) << true;
        QTest::newRow("percent in a product") << "" << "P%1" << 3 << 1 << QSize(20, 10) << true;
    }
    void filters()
    {
        QFETCH(QString, number);
        QFETCH(QString, product);
        QFETCH(int, headers);
        QFETCH(int, lines);
        QFETCH(QSize, photo);
        QFETCH(bool, wildcards);
        TestHome home;
        if (wildcards)
            addQuotationsWithWildcards(home.db());
        else
            addQuotations(home.db());
        auto* w = new FrmFindBjd(home.session());
        w->show();
        BackgroundRead::settle();  // the photo is looked up off the window's thread
        QCOMPARE(photoSize(w), QSize(40, 30));  // the first product at opening
        // The header list follows the number box once the box has been entered, and setText alone
        // gives no focus, so entering it is simulated first.
        testing::focusIn(testing::child<QLineEdit>(w, "TxtDh"));
        testing::child<QLineEdit>(w, "TxtDh")->setText(number);
        testing::child<QLineEdit>(w, "TxtBh")->setText(product);
        // Filtering waits for a pause in typing. Flushing applies both boxes at once, so the
        // counts below belong to the final texts.
        TypingPause::flushAll();
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), headers);
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->source()->count(), lines);
        QCOMPARE(photoSize(w), photo);
        QVERIFY(!testing::child<QPushButton>(w, "CmdDel")->isEnabled());
        QCOMPARE(script::texts(), QStringList{});
    }

    void doubleClickShowsOneQuotation()
    {
        TestHome home;
        addQuotations(home.db());
        auto* w = new FrmFindBjd(home.session());
        w->show();
        testing::focusIn(testing::child<QLineEdit>(w, "TxtDh"));
        testing::child<QLineEdit>(w, "TxtDh")->setText(QStringLiteral("001"));
        TypingPause::flushAll();
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 2);
        // The signal is emitted directly with a row index. Under the filter 001 the rows are
        // Bjd0001 and Bjd0010, so row 1 is Bjd0010.
        emit testing::child<DataGrid>(w, "DataGrid2")->rowDoubleClicked(1);
        TypingPause::flushAll();
        QCOMPARE(testing::child<QLineEdit>(w, "TxtDh")->text(), QStringLiteral("Bjd0010"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 2);  // the header list keeps its filter
        // The full number now in the box narrows the lines to the single X9 line of Bjd0010.
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->source()->count(), 1);
        // Typing after a click into the box filters the headers again.
        testing::focusIn(testing::child<QLineEdit>(w, "TxtDh"));
        testing::child<QLineEdit>(w, "TxtDh")->setText(QStringLiteral("0002"));
        TypingPause::flushAll();
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 1);
    }

    void movingThroughLinesShowsTheirPhotos()
    {
        TestHome home;
        addQuotations(home.db());
        auto* w = new FrmFindBjd(home.session());
        w->show();
        RecordSource* lines = testing::child<DataGrid>(w, "DataGrid1")->source();
        // Moving the record source itself stands for the user changing rows. The photo is compared
        // without settling first, so it has to be in place when the move returns.
        QVERIFY(lines->setCurrentRow(1));
        QCOMPARE(w->colBh(), QStringLiteral("P2"));
        QCOMPARE(photoSize(w), QSize(20, 10));
        // The current cell has to land in the product number column, not merely in the right row.
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->currentIndex().column(), testing::child<DataGrid>(w, "DataGrid1")->columnOf(QStringLiteral("编号")));
        // Coming from a product with a photo, this move also proves that the old picture is
        // cleared.
        QVERIFY(lines->setCurrentRow(3));
        QCOMPARE(photoSize(w), QSize());  // X9 has no photo
    }

    // With no products or quotations, opening and typing must show no picture and raise no
    // message.
    void emptyTables()
    {
        TestHome home;
        auto* w = new FrmFindBjd(home.session());
        w->show();
        QCOMPARE(photoSize(w), QSize());
        testing::child<QLineEdit>(w, "TxtBh")->setText(QStringLiteral("P"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->source()->count(), 0);
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 0);
        QCOMPARE(script::texts(), QStringList{});
    }
};

// The macro supplies main with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmFindBjd)
#include "tst_frmfindbjd.moc"
