#pragma once
// The report engine: a layout (a user-editable text file, see
// docs/report-layouts.md) filled with a result set and laid out into pages.
// The sections of a layout are mustache templates producing the rich text
// that Qt lays out; the table of result columns is measured and drawn by the
// engine itself, cell by cell, so that it splits across pages with its
// heading row on every page and a long table costs no more per row than a
// short one.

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
    QString totalValue;  // or: the totals row prints this handed-over value here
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
//
// Laying out goes in steps so that a long report never holds the window:
// the rows are formatted and measured in slices of rows, the pages are then
// planned from those measures, and each page is laid out on its own. A
// document made with Start::Deferred does none of it until layoutMore() is
// called (the preview calls it from a timer, and shows the first page as soon
// as it is ready); the plain constructor lays out everything at once.
class Document {
public:
    enum class Start { Deferred };

    // fields: the caller's own values for the templates (captions set at
    // run time, the firm's name ...), next to the engine's own.
    Document(Layout layout, const ResultSet& rows, const QVariantMap& fields = {});
    Document(Layout layout, const ResultSet& rows, const QVariantMap& fields, Start);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Works for about budgetMs milliseconds (at least one step) and returns
    // true when nothing is left to lay out (complete or cancelled).
    bool layoutMore(int budgetMs);
    // Lays out everything that is left (unless cancelled).
    void layoutAll();
    // Stops the layout: the pages laid out so far are the document.
    void cancel();
    bool isComplete() const;
    bool isCancelled() const { return cancelled_; }
    // How far the layout has come, 0 to 1.
    double progress() const;
    // Pages of the whole document: counted once the rows are measured,
    // estimated from the rows of the first page while it is laid out before
    // that (a long report), 0 before the first page.
    int plannedPages() const { return planned_ ? int(plan_.size()) : estimatedPages_; }

    // Empty when the layout's templates rendered and the rows have every
    // column of the layout; otherwise what failed.
    const QString& error() const { return error_; }
    const Layout& layout() const { return layout_; }
    // Pages laid out so far: the pages shown and printed.
    int pageCount() const { return int(pages_.size()); }
    // The text of each page as it is printed (for tests and searching).
    QStringList pageTexts() const;
    // Paints every page onto a printer or PDF writer, which it sets to the
    // layout's paper, orientation and margins first.
    bool print(QPagedPaintDevice* device) const;  // false when the device cannot be painted

private:
    struct Page;
    struct Templates;
    class Table;

    void prepareRows(int upTo);
    void finishPreparing();
    void setContext();
    void planPages();
    void measureEdges();
    bool layoutFirstPageEarly();
    void planFrom(int page, int firstRow);
    void layoutNextPage();
    void renderPageEdges(Page& page, int number, int pages) const;
    QString renderTemplate(int which, int page, int pages) const;
    QStringList totalsRow() const;
    std::unique_ptr<QTextDocument> textDocument(const QString& html) const;
    double height(const QString& html) const;

    Layout layout_;
    QVariantMap fields_;
    ResultSet rows_;
    QList<int> colIndex_;             // result column of each layout column
    bool hasTotals_ = false;
    bool rowsInTemplates_ = false;    // a template repeats {{#rows}}
    QList<QStringList> cells_;        // [row][column]
    QList<double> rowHeights_;        // measured height of each row
    QList<double> sums_;
    QList<int> decimals_;
    QStringList totals_;              // per column, empty where not summed
    QString error_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Table> table_;    // the table of the columns; none without columns
    QStringList captions_;            // the heading row
    double headingH_ = 0;
    bool planned_ = false;
    bool cancelled_ = false;
    bool provisionalContext_ = false;  // the templates' values set for an early first page
    bool firstPageTried_ = false;      // the early first page is laid out
    int estimatedPages_ = 0;           // pages as the early first page shows them
    QList<QList<int>> plan_;          // rows of each page
    double avail_ = 0;                // height of a page's body
    double totalsH_ = 0;              // height of the totals row
    double reportHeaderH_ = 0;
    double reportFooterH_ = 0;
    QList<std::shared_ptr<Page>> pages_;
    QSizeF contentSize_;              // in layout pixels (96 per inch)
};

}  // namespace cc::report
