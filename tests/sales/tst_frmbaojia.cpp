// The quotation lines window: adding products (once each), deleting lines,
// the closing copy into the quotation's lines, the print of this quotation's
// lines and the workbook of the scratch lines.
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "reports/FrmRpt.h"
#include "reports/ReportLayout.h"
#include "sales/Frm报价.h"
#include "sales/QuoteStore.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Drives the quotation window through its named child widgets and compares what it shows with what
// lies in the tables. Products picked in the window are collected in the scratch table lsbjd;
// closing appends them to 报价产品明细 under the quotation's number, and the print and the workbook draw
// on them as well. Message boxes and the file dialog are answered and recorded by script, whose
// record has to be cleared before the step whose messages are checked.
void addProducts(const Db& db)
{
    // The prices are looked up again later: 3 identifies P2 in the scratch and stored lines, 12.5
    // shows P1 in the workbook.
    const QList<QPair<const char*, double>> products = {{"P1", 12.5}, {"P2", 3}, {"P3", 7}};
    for (const auto& [no, price] : products)
        testing::addProduct(db, QString::fromLatin1(no), price,
                            {.name = QStringLiteral("品") + QString::fromLatin1(no), .size = QStringLiteral("大"),
                             .unit = QStringLiteral("PCS")});
}
// Table and condition are pasted into the statement, while v fills the placeholders of the
// condition. The default 1=1 keeps the WHERE valid when the whole table is counted.
int count(const Db& db, const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& v = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where, v).toInt();
}
// Picks a product by typing its number and pressing Enter in the product box.
void typeProduct(Frm报价* w, const QString& number)
{
    testing::focusIn(testing::child<QLineEdit>(w, "Text1"));
    testing::child<QLineEdit>(w, "Text1")->setText(number);
    QTest::keyClick(testing::child<QLineEdit>(w, "Text1"), Qt::Key_Return);
}
}  // namespace

class TestFrmBaojia : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each test function, even one that stopped at a failed check, so a
    // window left open cannot be found by the next test.
    void cleanup() { testing::closeAllWindows(); }

    // Three lines are stored at the end: the P3 from before, and the P2 and P3 collected here. P1
    // is collected but deleted again before closing.
    void addOnceDeleteAndCopyOnClosing()
    {
        TestHome home;
        const Db db = home.db();
        addProducts(db);
        // Lines left over from an earlier quotation are gone when the window opens.
        db.insert(QStringLiteral("lsbjd"), {{QStringLiteral("单号"), QStringLiteral("Bjd0009")}, {QStringLiteral("编号"), QStringLiteral("P3")}});
        // A line stored before under this number stays beside the new ones.
        db.insert(QStringLiteral("报价产品明细"), {{QStringLiteral("单号"), QStringLiteral("Bjd0001")}, {QStringLiteral("编号"), QStringLiteral("P3")}});
        auto* w = new Frm报价(home.session(), QStringLiteral("Bjd0001"));
        w->show();
        QCOMPARE(count(db, QStringLiteral("lsbjd")), 0);
        // Delete, print and export need at least one collected line, so they start disabled.
        QVERIFY(!testing::child<QPushButton>(w, "CmdDel")->isEnabled() && !testing::child<QPushButton>(w, "CmdBj")->isEnabled() && !testing::child<QPushButton>(w, "CmdExc")->isEnabled());

        testing::child<QPushButton>(w, "CmdAddNew")->click();  // the current product, P1
        typeProduct(w, QStringLiteral("P2"));
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid1")->source()->count(), 3);  // the product list is whole again
        script::clear();
        // P1 is already among the scratch lines, so it is refused with a message and the count
        // stays at 2.
        typeProduct(w, QStringLiteral("P1"));
        QCOMPARE(script::texts(), QStringList{QuoteStore::DuplicateMessage});
        QCOMPARE(count(db, QStringLiteral("lsbjd")), 2);
        QCOMPARE(testing::child<DataGrid>(w, "DataGrid2")->source()->count(), 2);
        QVERIFY(testing::child<QPushButton>(w, "CmdDel")->isEnabled() && testing::child<QPushButton>(w, "CmdBj")->isEnabled() && testing::child<QPushButton>(w, "CmdExc")->isEnabled());
        const QVariantMap p2 = db.firstRow(QStringLiteral("SELECT * FROM lsbjd WHERE 编号 = 'P2'"));
        QCOMPARE(p2.value(QStringLiteral("单号")).toString(), QStringLiteral("Bjd0001"));
        QCOMPARE(p2.value(QStringLiteral("品名")).toString(), QStringLiteral("品P2"));
        QCOMPARE(p2.value(QStringLiteral("单价")).toDouble(), 3.0);
        // addProducts() gives no packing rate, and the scratch line keeps that as null.
        QVERIFY(p2.value(QStringLiteral("装箱率")).isNull());

        // P1 was collected first and so stands in row 0.
        testing::child<DataGrid>(w, "DataGrid2")->source()->setCurrentRow(0);
        testing::child<QPushButton>(w, "CmdDel")->click();
        QCOMPARE(count(db, QStringLiteral("lsbjd"), QStringLiteral("编号 = 'P1'")), 0);
        // P2 is still there, so the buttons stay enabled.
        QVERIFY(testing::child<QPushButton>(w, "CmdDel")->isEnabled());
        // An older P3 line stored under this number does not make this a duplicate; the refusal
        // concerns the lines collected in this window.
        typeProduct(w, QStringLiteral("P3"));

        QVERIFY(w->close());
        QCOMPARE(count(db, QStringLiteral("报价产品明细"), QStringLiteral("单号 = 'Bjd0001'")), 3);
        QCOMPARE(count(db, QStringLiteral("报价产品明细"), QStringLiteral("编号 = 'P2' AND 品名 = '品P2' AND 单价 = 3")), 1);
    }

    void deletingTheLastLine()
    {
        TestHome home;
        addProducts(home.db());
        auto* w = new Frm报价(home.session(), QStringLiteral("Bjd0001"));
        w->show();
        testing::child<QPushButton>(w, "CmdAddNew")->click();
        testing::child<QPushButton>(w, "CmdDel")->click();
        // With its only line deleted the window is back in its opening state, all three buttons
        // disabled.
        QVERIFY(!testing::child<QPushButton>(w, "CmdDel")->isEnabled() && !testing::child<QPushButton>(w, "CmdBj")->isEnabled() && !testing::child<QPushButton>(w, "CmdExc")->isEnabled());
        QVERIFY(w->close());
        QCOMPARE(count(home.db(), QStringLiteral("报价产品明细")), 0);  // nothing collected, nothing appended
    }

    void failedCopyIsReported()
    {
        TestHome home;
        addProducts(home.db());
        auto* w = new Frm报价(home.session(), QStringLiteral("Bjd0001"));
        w->show();
        testing::child<QPushButton>(w, "CmdAddNew")->click();
        // The target table goes only after the window is open and holds a line, so the copy on
        // closing is the step that fails.
        home.db().exec(QStringLiteral("DROP TABLE 报价产品明细"));
        script::clear();
        w->close();
        QCOMPARE(script::shown().size(), 1);
        QCOMPARE(script::shown().first().caption, QStringLiteral("错误"));
        QCOMPARE(count(home.db(), QStringLiteral("lsbjd")), 1);  // the lines are still there
    }

    // S1 is stored under this number, S2 under another, and P1 is only picked in the window. The
    // print must hold S1 and P1 but not S2.
    void printShowsThisQuotation()
    {
        TestHome home;
        const Db db = home.db();
        addProducts(db);
        db.insert(QStringLiteral("报价单"), {{QStringLiteral("单号"), QStringLiteral("Bjd0001")},
                                            {QStringLiteral("公司名称"), QStringLiteral("甲公司")},
                                            {QStringLiteral("交货地点"), QStringLiteral("上海港")}});
        db.insert(QStringLiteral("报价产品明细"), {{QStringLiteral("单号"), QStringLiteral("Bjd0001")}, {QStringLiteral("编号"), QStringLiteral("S1")}});
        db.insert(QStringLiteral("报价产品明细"), {{QStringLiteral("单号"), QStringLiteral("Bjd0002")}, {QStringLiteral("编号"), QStringLiteral("S2")}});
        auto* w = new Frm报价(home.session(), QStringLiteral("Bjd0001"));
        w->show();
        testing::child<QPushButton>(w, "CmdAddNew")->click();
        script::clear();
        testing::child<QPushButton>(w, "CmdBj")->click();
        QCOMPARE(script::texts(), QStringList{});
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        QCOMPARE(preview->rows().RecordCount(), 2);
        // Stored lines come first, the newly picked ones after them.
        QCOMPARE(preview->rows().value(0, QStringLiteral("编号")).toString(), QStringLiteral("S1"));
        QCOMPARE(preview->rows().value(1, QStringLiteral("编号")).toString(), QStringLiteral("P1"));
        // The pages are joined, so the texts below may stand on any of them.
        const QString page = preview->document().pageTexts().join(QLatin1Char('\n'));
        for (const char* text : {"产 品 报 价 单", "单号：Bjd0001", "TO：甲公司", "交货地点：上海港", "品P1", "第：1页", "总计：1页"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), text);
        QVERIFY(!page.contains(QStringLiteral("S2")));
    }

    void exportWritesTheScratchLines()
    {
        TestHome home;
        addProducts(home.db());
        auto* w = new Frm报价(home.session(), QStringLiteral("Bjd0001"));
        w->show();
        testing::child<QPushButton>(w, "CmdAddNew")->click();
        typeProduct(w, QStringLiteral("P2"));
        // The name is given without an extension; the window must add .xlsx itself.
        const QString chosen = home.path(QStringLiteral("报价"));
        script::clear();
        // The answer has to be queued before the click that opens the dialog.
        script::answerFile(chosen);
        testing::child<QPushButton>(w, "CmdExc")->click();
        // The save dialog is the only thing shown, so a message after writing would fail here.
        QCOMPARE(script::shown().size(), 1);
        QCOMPARE(script::shown().first().kind, script::Shown::SaveFile);
        const QString file = chosen + QStringLiteral(".xlsx");
        QVERIFY(QFile::exists(file));
        // An .xlsx file is a zip archive of XML parts; the sheet's name stands in the workbook
        // part.
        QVERIFY(testing::unzipped(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"报价单\"")));
        // The texts of the cells are kept in a shared part, so the headings are searched there,
        // while numbers stand in the sheet itself.
        const QString strings = testing::unzipped(file, QStringLiteral("xl/sharedStrings.xml"));
        for (const QString& c : QuoteStore::lineColumns())
            QVERIFY2(strings.contains(c), qPrintable(c));
        const QString sheet = testing::unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        // Row 1 holds the headings, rows 2 and 3 hold P1 and P2, hence no row 4. The 12.5 is
        // looked for anywhere in the sheet, not in one cell.
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"F2\"")) && sheet.contains(QStringLiteral("<v>12.5</v>")));
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"B3\"")));
        QVERIFY(!sheet.contains(QStringLiteral("<row r=\"4\"")));
        // A cancelled dialog writes nothing.
        QFile::remove(file);
        // No file name is queued this time, so the dialog counts as cancelled. The first workbook
        // was removed just before, so a file found afterwards could only come from this second
        // click.
        script::clear();
        testing::child<QPushButton>(w, "CmdExc")->click();
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestFrmBaojia)
#include "tst_frmbaojia.moc"
