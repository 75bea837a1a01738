#pragma once
// The report engine: a layout (a user-editable text file, see
// docs/report-layouts.md) filled with a result set and laid out into pages.
// The sections of a layout are mustache templates producing the rich text
// that Qt lays out; the table of result columns is built by the engine so
// that it can be split across pages with its heading row on every page.

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

#include "core/ResultSet.h"

class QPagedPaintDevice;
class QTextDocument;

namespace cc::report {

struct LayoutColumn {
    QString field;    // result column, letter case ignored
    QString caption;  // heading of the column
    double widthMm = 25;
    QString format;   // display format (see formatValue)
    Qt::Alignment align = Qt::AlignLeft;
    bool total = false;  // summed into the totals row
};

struct Layout {
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(15, 15, 15, 15);
    QString fontFamily = QStringLiteral("宋体");
    double fontSize = 10;
    int rowsPerPage = 0;  // 0: as many as fit
    bool border = true;
    QString totalsCaption = QStringLiteral("合计");
    QList<LayoutColumn> columns;
    // Mustache templates of rich text (HTML subset).
    QString pageHeader;    // top of every page
    QString reportHeader;  // first page, below the page header
    QString reportFooter;  // last page, below the table
    QString pageFooter;    // bottom of every page

    QPageLayout pageLayout() const;
    // Reads a layout; on a fault error names the line and what is wrong and
    // the returned layout is empty.
    static Layout parse(const QString& text, QString* error);
    // From a file of the program folder or a resource (":/reports/...").
    static Layout load(const QString& path, QString* error);
};

// A value as a column shows it. Formats: empty (numbers in their shortest
// form, dates as yyyy-MM-dd), a number format such as "￥"#,##0.00 or 0,
// "yesno" (是/否), "date:<pattern>" and "map:1=√;0=计工时" (other values
// print as they are, an empty value prints nothing).
QString formatValue(const QVariant& value, const QString& format);

// A layout filled with its rows and laid out into pages.
class Document {
public:
    // fields: the caller's own values for the templates (captions set at
    // run time, the firm's name ...), next to the engine's own.
    Document(Layout layout, const ResultSet& rows, const QVariantMap& fields = {});
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Empty when the layout's templates rendered; otherwise what failed.
    const QString& error() const { return error_; }
    const Layout& layout() const { return layout_; }
    int pageCount() const { return int(pages_.size()); }
    // The text of each page as it is printed (for tests and searching).
    QStringList pageTexts() const;
    // Paints every page onto a printer or PDF writer, which it sets to the
    // layout's paper, orientation and margins first.
    bool print(QPagedPaintDevice* device) const;  // false when the device cannot be painted

private:
    struct Page;
    void build(const ResultSet& rows);
    QString renderTemplate(const QString& tmpl, int page, int pages) const;
    QString tableHtml(const QList<int>& rows, bool withTotals) const;
    QString rowHtml(int row) const;
    std::unique_ptr<QTextDocument> textDocument(const QString& html) const;
    double height(const QString& html) const;

    Layout layout_;
    QVariantMap fields_;
    QList<QStringList> cells_;        // [row][column]
    QStringList totals_;              // per column, empty where not summed
    QList<QVariantMap> rowMaps_;      // rows for the templates
    QString error_;
    QList<std::shared_ptr<Page>> pages_;
    QSizeF contentSize_;              // in layout pixels (96 per inch)
};

}  // namespace cc::report
