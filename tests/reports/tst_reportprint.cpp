// What "打印" puts on paper is what the preview shows (engine-independent:
// fixture rows held in memory). Every layout of CReport and every built-in
// report is printed through the print path of the preview's "打印" to a PDF,
// at the printer's high resolution and at screen resolution, and read back:
// each page holds every heading, cell, total and template text of the same
// page of the document the preview shows, both resolutions give the same
// pages with their texts standing in the same places, and no picture of a
// layout is drawn as a broken-image icon. The text layer is exact: Qt's
// reader and Poppler's pdftotext both give every text as it was printed
// ("Kh0001", "月份", "金额"), with no character lost or replaced and no
// control character for a blank, in every locale the program may start in.
#include <QtTest>

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

#include "all/Windows.h"
#include "core/Clock.h"
#include "datacontrols/MessageBox.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "support/PdfText.h"

using namespace cc;
using namespace cc::report;
using testing::PdfPage;
using testing::comparable;

namespace {

const QStringList BuiltIns{QStringLiteral("Djgd"),   QStringLiteral("DWorker"), QStringLiteral("DWorkCount"),
                           QStringLiteral("DXjjzd"), QStringLiteral("DLtdZd"),  QStringLiteral("Dcpbjd")};

// The shipped layout folder CReport (copied beside the program by the build).
QDir shippedLayouts()
{
    QDir dir(QCoreApplication::applicationDirPath());
    while (!dir.exists(QStringLiteral("CReport")) && dir.cdUp()) {
    }
    dir.cd(QStringLiteral("CReport"));
    return dir;
}

QString layoutFile(const QString& name)
{
    if (const BuiltIn* b = builtInReport(name))
        return b->layout;
    return shippedLayouts().filePath(name);
}

// Rows that carry every column of the layout, each value printed as its
// format wants it: dates, numbers, yes/no and mapped marks, long texts that
// wrap in their cells.
ResultSet fixtureRows(const Layout& layout, int n)
{
    QStringList columns;
    for (const LayoutColumn& c : layout.columns)
        columns << c.field;
    QList<QVariantList> rows;
    for (int r = 0; r < n; ++r) {
        QVariantList row;
        for (const LayoutColumn& c : layout.columns) {
            const QString f = c.format.toLower();
            if (f.startsWith(QLatin1String("date:")))
                row << QDate(2013, 3, 1).addDays(r);
            else if (f == QLatin1String("yesno") || f.startsWith(QLatin1String("map:")))
                row << r % 2;
            else if (!f.isEmpty())
                row << 1234.5 * (r + 1) + 0.125;
            else if (r % 7 == 3)
                row << c.field + QStringLiteral("第%1行的一段很长的说明文字，在窄的格子里要折成几行才能放下").arg(r + 1);
            else if (r % 7 == 1)
                // Digits after Latin letters: numbers of customers, contracts, cartons.
                row << QStringList{QStringLiteral("Kh%1").arg(r + 1, 4, 10, QLatin1Char('0')), QStringLiteral("HT-2026-118"),
                                   QStringLiteral("60x40x35cm"), QStringLiteral("SC2026120001")}
                           .at((r / 7) % 4);
            else
                row << c.field + QString::number(r + 1);
        }
        rows << row;
    }
    return ResultSet(columns, rows);
}

// A value for every name a template prints that the engine does not give
// itself (captions and values the printing window hands over).
QVariantMap fixtureFields(const QString& layoutText)
{
    static const QStringList engine{QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("pages"),
                                    QStringLiteral("count"), QStringLiteral("today"), QStringLiteral("todayLong"),
                                    QStringLiteral("firm"), QStringLiteral("firmAddress"), QStringLiteral("rows")};
    static const QRegularExpression name(QStringLiteral("\\{\\{\\{?\\s*[#^]?\\s*([^{}#^/!\\s.]+)\\s*\\}?\\}\\}"));
    QVariantMap fields;
    for (auto it = name.globalMatch(layoutText); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (!engine.contains(n))
            fields.insert(n, n == QLatin1String("ruleHtml") ? QStringLiteral("<p>第一条　按时上班。</p><p>第二条　爱护设备。</p>")
                                                            : n + QStringLiteral("之值J26000001"));
    }
    return fields;
}

// Prints through the preview's "打印" path; the print dialog's stand-in
// chooses a PDF file and, for a printer at screen resolution, 96 dpi.
QList<PdfPage> printed(const Document& doc, const QString& pdf, int dpi)
{
    int resolution = 0;
    msg::script::answerPrint([&](QPrinter& printer) {
        printer.setOutputFileName(pdf);
        if (dpi > 0)
            printer.setResolution(dpi);
        resolution = printer.resolution();
        return true;
    });
    const bool sent = print(doc, nullptr);
    msg::script::answerPrint({});
    if (!sent)
        return {};
    if (dpi > 0 && resolution != dpi)
        qWarning("the printer kept %d dpi", resolution);
    return testing::readPdf(pdf);
}

QStringList expectedPieces(const QString& pageText);

// Every piece of the document's pages is on the same page of the PDF as
// both readers give it, and neither reader finds a control character where
// the document has a blank.
void verifyTextLayer(const Document& doc, const QString& pdf)
{
    const QStringList preview = doc.pageTexts();
    const QList<QList<PdfPage>> readers{testing::readPdf(pdf), testing::readPdfWithPoppler(pdf)};
    for (int reader = 0; reader < readers.size(); ++reader) {
        const QList<PdfPage>& pages = readers.at(reader);
        const char* name = reader == 0 ? "Qt" : "pdftotext";
        QVERIFY2(pages.size() == doc.pageCount(), qPrintable(QStringLiteral("%1: %2 pages").arg(name).arg(pages.size())));
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const QString& piece : expectedPieces(preview.at(p)))
                QVERIFY2(pages.at(p).holds(piece), qPrintable(QStringLiteral("%1: page %2 lacks “%3”; it holds: %4")
                                                                  .arg(name).arg(p + 1).arg(piece, pages.at(p).text)));
            for (const QChar c : pages.at(p).text)
                QVERIFY2(c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(' ') ||
                             (c.category() != QChar::Other_Control && !(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)),
                         qPrintable(QStringLiteral("%1: page %2 holds U+%3: %4")
                                        .arg(name).arg(p + 1).arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(pages.at(p).text)));
        }
    }
}

// The sizes of the pictures a layout's text names, as the program finds them.
QList<QSize> namedPictures(const QString& layoutText)
{
    static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    QList<QSize> sizes;
    for (auto it = img.globalMatch(layoutText); it.hasNext();) {
        QString src = it.next().captured(1);
        if (src.startsWith(QLatin1String("qrc:")))
            src = src.mid(3);
        const QImage picture(src);
        if (!picture.isNull() && !sizes.contains(picture.size()))
            sizes << picture.size();
    }
    return sizes;
}

// The printed texts of a document page, one per line of pageTexts (a
// heading, a cell, a total, a template paragraph).
QStringList expectedPieces(const QString& pageText)
{
    QStringList out;
    for (const QString& line : pageText.split(QLatin1Char('\n'))) {
        const QString t = comparable(line);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

}  // namespace

class TestReportPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        clock::set(QDateTime(QDate(2013, 3, 5), QTime(9, 0)));
        registerAllWindows();  // registers the built-in reports and their pictures
    }

    void everyLayoutPrintsWhatThePreviewShows_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("rows");
        const QStringList shipped = shippedLayouts().entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        QVERIFY(shipped.contains(QStringLiteral("客户资料.rpt")));
        QVERIFY(shipped.contains(QStringLiteral("加工凭证.rpt")));
        for (const QString& file : shipped + BuiltIns) {
            // A few rows on one page, and enough rows to break across pages.
            QTest::addRow("%s, 3 rows", qPrintable(file)) << file << 3;
            QTest::addRow("%s, 60 rows", qPrintable(file)) << file << 60;
        }
    }
    void everyLayoutPrintsWhatThePreviewShows()
    {
        QFETCH(QString, layout);
        QFETCH(int, rows);
        const QString path = layoutFile(layout);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString text = QString::fromUtf8(file.readAll());
        QString error;
        const Layout l = Layout::load(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Document doc(l, fixtureRows(l, rows), fixtureFields(text));
        QVERIFY(doc.error().isEmpty());
        const QStringList preview = doc.pageTexts();
        QVERIFY(!preview.isEmpty());

        QTemporaryDir dir;
        const QString highPdf = dir.filePath(QStringLiteral("high.pdf"));
        const QList<PdfPage> high = printed(doc, highPdf, 1200);
        const QList<PdfPage> screen = printed(doc, dir.filePath(QStringLiteral("screen.pdf")), 96);
        QCOMPARE(high.size(), doc.pageCount());
        QCOMPARE(screen.size(), doc.pageCount());
        verifyTextLayer(doc, highPdf);
        if (QTest::currentTestFailed())
            return;
        // The export to a PDF file writes the same text.
        const QString exported = dir.filePath(QStringLiteral("export.pdf"));
        QVERIFY(printToPdf(doc, exported));
        verifyTextLayer(doc, exported);
        if (QTest::currentTestFailed())
            return;
        for (int p = 0; p < doc.pageCount(); ++p) {
            QCOMPARE(screen.at(p).runs, high.at(p).runs);
            // The texts stand in the same places at both resolutions: a text
            // grown past its cell would stand elsewhere or be cut.
            QCOMPARE(high.at(p).boxes.size(), screen.at(p).boxes.size());
            for (int b = 0; b < high.at(p).boxes.size(); ++b) {
                const QRectF h = high.at(p).boxes.at(b), s = screen.at(p).boxes.at(b);
                QVERIFY2(qAbs(h.left() - s.left()) < 1.5 && qAbs(h.top() - s.top()) < 1.5 &&
                             qAbs(h.right() - s.right()) < 1.5 && qAbs(h.bottom() - s.bottom()) < 1.5,
                         qPrintable(QStringLiteral("page %1, text %2 stands apart").arg(p + 1).arg(b)));
            }
        }
        // The layout's pictures (a logo) print as themselves, and nothing else
        // does: no broken-image icon.
        QList<QSize> pictures = testing::pdfPictureSizes(highPdf);
        QList<QSize> named = namedPictures(text);
        const auto byArea = [](const QSize& a, const QSize& b) { return a.width() * a.height() < b.width() * b.height(); };
        std::sort(pictures.begin(), pictures.end(), byArea);
        std::sort(named.begin(), named.end(), byArea);
        QCOMPARE(pictures, named);
        if (layout.startsWith(QLatin1String("DWork")))
            QCOMPARE(named.size(), 1);  // the attendance reports' logo
    }

    // A figure is never broken across lines: a count and its total of 10
    // characters in a 16 mm column, an amount of 17 in one of 28 mm each
    // read back whole, from both readers.
    void figuresNeverWrap()
    {
        QString error;
        const Layout l = Layout::load(layoutFile(QStringLiteral("客户订单.rpt")), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList columns{QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("单价"),
                                  QStringLiteral("件数"), QStringLiteral("金额"), QStringLiteral("备注")};
        const ResultSet rows(columns, {{QStringLiteral("Kh0001"), 3, QStringLiteral("PCS"), 1.5, 123456.789, 9876543210.12, QString()},
                                       {QStringLiteral("Kh0002"), 4, QStringLiteral("PCS"), 2.5, 20050.25, 0, QString()}});
        const Document doc(l, rows);
        QVERIFY(doc.error().isEmpty());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        QCOMPARE(printed(doc, pdf, 1200).size(), 1);
        for (const QList<PdfPage>& pages : {testing::readPdf(pdf), testing::readPdfWithPoppler(pdf)}) {
            QCOMPARE(pages.size(), 1);
            for (const QString& figure : {QStringLiteral("123456.789"), QStringLiteral("143507.039"), QStringLiteral("￥9,876,543,210.12")}) {
                const bool whole = std::any_of(pages.first().runs.cbegin(), pages.first().runs.cend(),
                                               [&](const QString& run) { return run.contains(figure); });
                QVERIFY2(whole, qPrintable(figure + QStringLiteral(" / ") + pages.first().text));
            }
        }
    }

    // 生产单's heading: the delivery date at the left and the print date at
    // the right margin, apart.
    void productionOrderHeadingKeepsItsFieldsApart()
    {
        QString error;
        const Layout l = Layout::load(layoutFile(QStringLiteral("生产单.rpt")), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList columns{QStringLiteral("单号"), QStringLiteral("日期")};
        QVariantList row{QStringLiteral("SC2026120001"), QDate(2026, 12, 20)};
        for (const LayoutColumn& c : l.columns) {
            columns << c.field;
            row << (c.field == QLatin1String("数量") || c.field == QLatin1String("件数") ? QVariant(5) : QVariant(c.field + QStringLiteral("A1")));
        }
        const Document doc(l, ResultSet(columns, {row}));
        QVERIFY(doc.error().isEmpty());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("scd.pdf"));
        QCOMPARE(printed(doc, pdf, 1200).size(), 1);
        for (const QList<PdfPage>& pages : {testing::readPdf(pdf), testing::readPdfWithPoppler(pdf)}) {
            QCOMPARE(pages.size(), 1);
            const PdfPage& page = pages.first();
            QVERIFY2(page.holds(QStringLiteral("单号：SC2026120001")), qPrintable(page.text));
            QVERIFY2(page.holds(QStringLiteral("发货日期：2026-12-20")), qPrintable(page.text));
            QVERIFY2(page.holds(QStringLiteral("打印日期：2013年3月5日")), qPrintable(page.text));
            for (const QString& run : page.runs)
                QVERIFY2(!run.contains(QStringLiteral("20打印日期")), qPrintable(page.text));
        }
    }

    // The cash journal foots once: "合 计：" with the sums of 支出 and 收入
    // under their columns and the handed-over balance under 余额, one line.
    void cashJournalFootsOnce()
    {
        QString error;
        const Layout l = Layout::load(builtInReport(QStringLiteral("DXjjzd"))->layout, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList columns{QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("今日支出"),
                                  QStringLiteral("收入"), QStringLiteral("余额")};
        const ResultSet rows(columns, {{QDate(2014, 5, 6), QStringLiteral("工资"), 10.4, 0, 1235.16},
                                       {QDate(2014, 5, 6), QStringLiteral("货款"), 5, 1245.56, 2475.72}});
        const Document doc(l, rows, {{QStringLiteral("LabYe"), QStringLiteral("￥2475.72")}});
        QTemporaryDir dir;
        const QList<PdfPage> pages = printed(doc, dir.filePath(QStringLiteral("cash.pdf")), 0);
        QCOMPARE(pages.size(), 1);
        const PdfPage& paper = pages.first();
        QCOMPARE(comparable(paper.text).count(comparable(QStringLiteral("合 计："))), 1);
        QCOMPARE(comparable(paper.text).count(QStringLiteral("合计")), 1);
        // 10.4 + 5 to the fen, 1245.56, the balance: in this order after the caption.
        QVERIFY2(paper.holds(comparable(QStringLiteral("合 计：") + QStringLiteral("15.40") + QStringLiteral("1245.56") +
                                        QStringLiteral("￥2475.72"))),
                 qPrintable(paper.text));
    }

    // A picture that cannot be found is left out: the text around it prints,
    // and neither the preview nor the paper shows a placeholder icon.
    void missingPictureIsLeftOut()
    {
        QString error;
        const Layout l = Layout::parse(QStringLiteral(R"([report]
title = 图片
[columns]
货号 | 货号 | 30
[page-header]
<p><img src="qrc:/reports/none.png" width="72" height="36">标题前</p>
<img src="没有这张图.png"><p>{{title}}</p>
<table><tr><td><img src="qrc:/reports/logo.png" width="72" height="36"></td><td>表格里</td></tr></table>
)"),
                                       &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Document doc(l, ResultSet({QStringLiteral("货号")}, {{QStringLiteral("H001")}}));
        QCOMPARE(doc.pageTexts().first().count(QChar::ObjectReplacementCharacter), 1);  // the logo alone
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
        const QList<PdfPage> pages = printed(doc, pdf, 0);
        QCOMPARE(pages.size(), 1);
        for (const QString& t : {QStringLiteral("标题前"), QStringLiteral("图片"), QStringLiteral("表格里"), QStringLiteral("H001")})
            QVERIFY2(pages.first().holds(t), qPrintable(t));
        QCOMPARE(testing::pdfPictureSizes(pdf), QList<QSize>{QImage(QStringLiteral(":/reports/logo.png")).size()});
    }
};

QTEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
