// The report engine on rows held in memory (engine-independent): layout
// files, display formats, pages with their heading, totals and page numbers,
// PDF output, and every layout the program ships.
#include <QtTest>

#include <QDirIterator>

#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"

using namespace cc;
using namespace cc::report;

namespace {

// Column lines read field, heading, width, format, alignment and total, with trailing parts left
// out where unused. 审核 is headed 已审核, so finding 已审核 in a page's text shows that the heading was
// printed and not the field name. The word 合计 appears in this text only in the report footer,
// which the paging test relies on to tell the last page from the others.
const QString SalesLayout = QStringLiteral(R"(; a test layout
[report]
title = 销售明细
paper = A5
margins = 10
size = 9

[columns]
货号 | 货号 | 30
数量 | 数量 | 20 | 0 | right | sum
金额 | 金额 | 35 | "￥"#,##0.00 | right | sum
审核 | 已审核 | 15 | yesno | center

[page-header]
<h3 align="center">{{title}}</h3>
<p>客户：{{客户}}</p>

[report-footer]
<p>共 {{count}} 行，金额合计 {{totals.金额}}</p>

[page-footer]
<p align="center">第 {{page}} 页 / 共 {{pages}} 页</p>
)");

// Row i holds a code, i, i × 1000.5 and i % 2, so expected totals follow from n(n+1)/2. The code
// is padded to at least four digits: 7 gives H0007, while 10000 gives H10000 with five. With n = 0
// the set still names its columns but has no rows.
ResultSet salesRows(int n)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QVariantList{QStringLiteral("H%1").arg(i, 4, 10, QLatin1Char('0')), i, i * 1000.5, i % 2};
    return ResultSet({QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("审核")}, rows);
}

// Counts page objects in the raw PDF bytes. The [^s] keeps the page tree node, /Type /Pages, out
// of the count. Latin-1 maps every byte to one character, so binary streams pass through without
// decoding errors. A file that cannot be opened reads as empty and gives 0, which fails the
// caller's comparison.
int pdfPages(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray pdf = f.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

}  // namespace

// Each slot parses its own layout and builds its own Document; the only state they share is the
// clock set at the start. Slots ending in _data fill the table from which the slot of the same
// name is run once per row.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots, so the date is fixed before a report is laid out.
    void initTestCase() { clock::set(QDateTime(QDate(2013, 3, 5), QTime(9, 0))); }

    void longReportRepeatsHeadingAndNumbersItsPages()
    {
        QString error;
        const Layout layout = Layout::parse(SalesLayout, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int n = 150;
        Document doc(layout, salesRows(n), {{QStringLiteral("客户"), QStringLiteral("岚峰<贸易>")}});
        QVERIFY(doc.error().isEmpty());
        const int pages = doc.pageCount();
        // The exact count depends on the fonts at hand, so only a lower bound is checked. Three
        // pages guarantee one that is neither first nor last, where a heading that fails to repeat
        // would show.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QStringList texts = doc.pageTexts();
        int printedRows = 0;
        for (int p = 0; p < pages; ++p) {
            const QString& t = texts.at(p);
            QVERIFY(t.contains(QStringLiteral("销售明细")));
            QVERIFY(t.contains(QStringLiteral("客户：岚峰<贸易>")));  // escaped in, shown as typed
            QVERIFY(t.contains(QStringLiteral("已审核")));
            QVERIFY(t.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages)));
            // Compares two booleans: the total must be on the last page and must also be absent
            // from every earlier one.
            QCOMPARE(t.contains(QStringLiteral("合计")), p == pages - 1);
            printedRows += int(t.count(QRegularExpression(QStringLiteral("\\bH\\d{4}\\b"))));
        }
        QCOMPARE(printedRows, n);  // every row once, none lost at a page break
        const QString last = texts.last();
        // 1 + ... + 150 = 11325; 1000.5 × 11325 = 11330662.5
        QVERIFY(last.contains(QStringLiteral("11325")));
        QVERIFY(last.contains(QStringLiteral("￥11,330,662.50")));
        QVERIFY(last.contains(QStringLiteral("共 150 行，金额合计 ￥11,330,662.50")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sales.pdf"));
        QVERIFY(printToPdf(doc, pdf));
        QCOMPARE(pdfPages(pdf), pages);
    }

    // Ten thousand rows: the first page is ready after the rows it holds are
    // measured (its page count estimated from them), while the rest is
    // still to be laid out, and the whole document prints every row once,
    // the page numbers counting the pages as laid out.
    void tenThousandRowsLayOutInSteps()
    {
        QString error;
        const Layout layout = Layout::parse(SalesLayout, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int n = 10000;
        // With a deferred start the constructor finishes no page; pages appear only through
        // layoutMore or layoutAll. Without that argument, as in the test above, the pages can be
        // read straight after construction.
        Document doc(layout, salesRows(n), {}, Document::Start::Deferred);
        QCOMPARE(doc.pageCount(), 0);
        // layoutMore returns false while work is left. Called with 0 it advances by a small step,
        // so the loop stops as soon as the first page exists, and the next check requires that no
        // second page came with it.
        while (doc.pageCount() == 0)
            QVERIFY(!doc.layoutMore(0));
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(!doc.isComplete());
        QVERIFY2(doc.progress() < 0.05, qPrintable(QString::number(doc.progress())));  // few rows measured yet
        // Before the layout is complete this is an estimate, and page 1 already prints it as its
        // total. The texts are therefore read again after layoutAll, when the estimate must have
        // given way to the real count.
        const int planned = doc.plannedPages();
        QVERIFY2(planned > 200, qPrintable(QString::number(planned)));
        QVERIFY(doc.pageTexts().first().contains(QStringLiteral("第 1 页 / 共 %1 页").arg(planned)));

        doc.layoutAll();
        QVERIFY(doc.isComplete());
        QCOMPARE(doc.progress(), 1.0);
        QCOMPARE(doc.pageCount(), doc.plannedPages());
        const QStringList texts = doc.pageTexts();
        // Five digits are allowed for the last row, H10000; with exactly four, the word boundary
        // would reject it and the count would be one short.
        static const QRegularExpression code(QStringLiteral("\\bH\\d{4,5}\\b"));
        int printedRows = 0;
        for (int p = 0; p < texts.size(); ++p) {
            QVERIFY(texts.at(p).contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(texts.size())));
            printedRows += int(texts.at(p).count(code));
        }
        QCOMPARE(printedRows, n);
        QVERIFY(texts.last().contains(QStringLiteral("共 10000 行")));
    }

    void cancelStopsTheLayout()
    {
        QString error;
        const Layout layout = Layout::parse(SalesLayout, &error);
        Document doc(layout, salesRows(3000), {}, Document::Start::Deferred);
        // Stops at two finished pages with most of the 3000 rows still to come. The exact
        // comparison below also needs a step of 0 to add no more than one page.
        while (doc.pageCount() < 2)
            doc.layoutMore(0);
        doc.cancel();
        // After a cancel the answer is true, meaning nothing is left to do, so a caller looping
        // until true ends. It does not mean the report is whole: isComplete stays false, and the
        // pages already made remain readable.
        QVERIFY(doc.layoutMore(1000));
        doc.layoutAll();
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(doc.isCancelled() && !doc.isComplete());
        QCOMPARE(doc.pageTexts().size(), 2);
    }

    // Rows whose text wraps in its column are measured as printed: no page
    // runs past its footer, and pages are filled.
    void wrappedRowsFillPagesWithoutOverflow()
    {
        QString error;
        const Layout layout = Layout::parse(QStringLiteral("[report]\npaper = A5\n[columns]\n货号 | 货号 | 20\n"
                                                           "备注 | 备注 | 40\n[page-footer]\n<p>第 {{page}} 页</p>\n"),
                                            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<QVariantList> rows;
        // The two remainders vary the length independently, from an empty text at i = 0 to the
        // longest at i = 184: four repeats of five characters plus 36 x, 56 characters in all. The
        // run of x has no blank to break at, so wrapping inside a word is measured too.
        for (int i = 0; i < 300; ++i)
            rows << QVariantList{QStringLiteral("H%1").arg(i), QStringLiteral("包装要求：").repeated(i % 5) + QStringLiteral("x").repeated(i % 37)};
        Document doc(layout, ResultSet({QStringLiteral("货号"), QStringLiteral("备注")}, rows));
        const QStringList texts = doc.pageTexts();
        QCOMPARE(texts.size(), doc.plannedPages());
        int printedRows = 0;
        for (const QString& t : texts)
            printedRows += int(t.count(QRegularExpression(QStringLiteral("\\bH\\d+\\b"))));
        QCOMPARE(printedRows, 300);
    }

    void rowsPerPageAndEmptyResult()
    {
        QString error;
        // The layout already has a [report] section; a second one at the end adds to it. With rows
        // = 10, 25 rows make pages of 10, 10 and 5.
        Layout layout = Layout::parse(SalesLayout + QStringLiteral("\n[report]\nrows = 10\n"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(Document(layout, salesRows(25)).pageCount(), 3);

        // No rows still give one page, with heading, footer and page number, rather than a
        // document without pages.
        Document empty(layout, salesRows(0));
        QCOMPARE(empty.pageCount(), 1);
        const QString t = empty.pageTexts().first();
        QVERIFY(t.contains(QStringLiteral("货号")));  // the heading still prints
        QVERIFY(t.contains(QStringLiteral("共 0 行")));
        QVERIFY(t.contains(QStringLiteral("第 1 页 / 共 1 页")));
    }

    // Quantities of 0.1 are binary fractions; their total still prints as
    // the sum the user would write down.
    void totalsPrintTheSumAsWritten()
    {
        QString error;
        const Layout layout = Layout::parse(QStringLiteral("[columns]\n数量 | 数量 | 20 | | right | sum\n"
                                                           "[report-footer]\n<p>数量合计 {{totals.数量}}</p>\n"),
                                            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<QVariantList> rows{{1200}};
        // 1200 + 70 × 0.1 + 0.25 = 1207.25. The column has no format, so no fixed number of
        // decimals would hide stray digits left by adding 0.1 in binary.
        for (int i = 0; i < 70; ++i)
            rows << QVariantList{0.1};
        rows << QVariantList{0.25};
        const Document doc(layout, ResultSet({QStringLiteral("数量")}, rows));
        const QString last = doc.pageTexts().constLast();
        QVERIFY2(last.contains(QStringLiteral("数量合计 1207.25")), qPrintable(last));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("yuan") << QVariant(1234.5) << "\"￥\"#,##0.00" << "￥1,234.50";
        QTest::newRow("yuan 3") << QVariant(2.5) << "￥#,##0.000" << "￥2.500";
        // A number format rounds and does not cut off: 12.6 becomes 13.
        QTest::newRow("whole") << QVariant(12.6) << "0" << "13";
        // Text under a number format prints the number it begins with.
        QTest::newRow("number text") << QVariant(QStringLiteral("12pcs")) << "0" << "12";
        // Without a format a fraction is shown to 15 significant digits, with no trailing noise.
        QTest::newRow("plain number") << QVariant(100.0 / 12) << "" << "8.33333333333333";
        // Null prints as nothing, not as 0; the empty map case below keeps it apart from the mark
        // for 0 in the same way.
        QTest::newRow("null") << QVariant() << "0" << "";
        QTest::newRow("yes") << QVariant(1) << "yesno" << "是";
        QTest::newRow("no") << QVariant(0) << "yesno" << "否";
        QTest::newRow("map 1") << QVariant(1) << "map:1=√;0=计工时" << "√";
        QTest::newRow("map 0") << QVariant(0) << "map:1=√;0=计工时" << "计工时";
        QTest::newRow("map empty") << QVariant() << "map:1=√;0=计工时" << "";
        QTest::newRow("date") << QVariant(QDate(2013, 3, 5)) << "" << "2013-03-05";
        QTest::newRow("date text") << QVariant(QStringLiteral("2013-03-05T00:00:00")) << "date:yyyy年M月d日" << "2013年3月5日";
        // A time of midnight is dropped from date text, while the 09:30 of the next case is kept.
        QTest::newRow("date and time as text") << QVariant(QStringLiteral("2013-03-05T00:00:00.000")) << "" << "2013-03-05";
        QTest::newRow("time as text") << QVariant(QStringLiteral("2013-03-05T09:30:00")) << "" << "2013-03-05 09:30:00";
        QTest::newRow("binary") << QVariant(QByteArray("\x89PNG")) << "" << "";
    }

    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(formatValue(value, format), shown);
    }

    void layoutFaultsNameTheirLine_data()
    {
        // The fault is only a part of the message: a line number, counted from 1, in some cases
        // and the reason in others.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown key") << "[report]\ncolour = red\n" << "第 2 行";
        QTest::newRow("bad width") << "[columns]\n货号 | 货号 | wide\n" << "列宽无效";
        QTest::newRow("bad align") << "[columns]\n货号 | 货号 | 20 | | up\n" << "对齐方式无效";
        QTest::newRow("bad total") << "[columns]\n货号 | 货号 | 20 | | left | avg\n" << "合计方式无效";
        QTest::newRow("bad paper") << "[report]\npaper = huge\n" << "paper";
        QTest::newRow("text before sections") << "hello\n[report]\n" << "第 1 行";
        QTest::newRow("unclosed section") << "[page-header]\n{{#rows}}x\n" << "Unclosed section";
    }

    void layoutFaultsNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        QString error;
        // The returned layout is ignored, since only the message is under test.
        Layout::parse(text, &error);
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    // Every layout the program ships reads without fault and prints a page
    // over rows that carry its columns.
    void shippedLayoutsRender()
    {
        QStringList files;
        // Resources are registered by the report layer on first use.
        QVERIFY(builtInReport(QStringLiteral("dworkcount")));
        QDirIterator resources(QStringLiteral(":/reports"), {QStringLiteral("*.rpt")});
        while (resources.hasNext())
            files << resources.next();
        QDir dir(QCoreApplication::applicationDirPath());
        // Climbs from the program's folder until CReport is found; at the root cdUp fails and ends
        // the loop. The walk below then finds no files there, and the check for 客户资料.rpt fails.
        while (!dir.exists(QStringLiteral("CReport")) && dir.cdUp()) {
        }
        QDirIterator shipped(dir.filePath(QStringLiteral("CReport")), {QStringLiteral("*.rpt")});
        while (shipped.hasNext())
            files << shipped.next();
        // One known file from each source must be present, or the loop below could pass without
        // having tested that source.
        QVERIFY(files.contains(QStringLiteral(":/reports/DWorkCount.rpt")));
        QVERIFY(std::any_of(files.begin(), files.end(), [](const QString& f) { return f.endsWith(QStringLiteral("客户资料.rpt")); }));
        for (const QString& file : files) {
            QString error;
            const Layout layout = Layout::load(file, &error);
            QVERIFY2(error.isEmpty(), qPrintable(file + QStringLiteral(": ") + error));
            QStringList columns;
            QVariantList row;
            // Builds one row that fits the layout, each value made from its field name, so 货号 gets
            // 值货号. Every value is text, even where the column has a number or date format.
            for (const LayoutColumn& c : layout.columns) {
                columns << c.field;
                row << QStringLiteral("值") + c.field;
            }
            Document doc(layout, ResultSet(columns, {row}));
            QVERIFY2(doc.error().isEmpty(), qPrintable(file));
            QCOMPARE(doc.pageCount(), 1);
            // A layout may have no columns; first() on the empty list would then be invalid.
            if (!columns.isEmpty())
                QVERIFY2(doc.pageTexts().first().contains(QStringLiteral("值") + columns.first()), qPrintable(file));
        }
    }
};

// Supplies main, which runs the slots. The class is declared in a .cpp file, so its generated moc
// code has to be included here, after the class.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
