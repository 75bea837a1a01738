#pragma once
// The print preview "打印预览": shows a report laid out into pages, with zoom,
// and prints it through "打印". Opened maximised and modal by a print button
// (the report request) or by the data environment (a built-in report).
//
// A long report is laid out in slices from a timer while the preview is
// open: the first page shows as soon as it is laid out, a progress bar and
// "取消" show how far the layout has come, and "取消" stops it with the pages
// laid out so far.

#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/ResultSet.h"
#include "reports/Report.h"

class QPrinter;
class QPrintPreviewWidget;
namespace Ui {
class FrmRpt;
}

namespace cc::report {
class Document;
struct BuiltIn;
}  // namespace cc::report

class FrmRpt : public QWidget {
    Q_OBJECT
public:
    // The preview of a print button's request: its layout of CReport over
    // the rows read for it. nullptr (after an error box) when the layout
    // cannot be used.
    static FrmRpt* showRequest(QWidget* parent, const cc::report::Request& request, cc::ResultSet rows);
    // A built-in report over its command's rows; onClose runs when it closes.
    static FrmRpt* showBuiltIn(QWidget* parent, const cc::report::BuiltIn& report, const cc::ResultSet& rows,
                               const QVariantMap& fields, std::function<void()> onClose);

    ~FrmRpt() override;
    // The request this preview prints (empty for a built-in report) and its rows.
    const cc::report::Request& request() const { return request_; }
    const cc::ResultSet& rows() const { return rows_; }
    // The whole document: what is left of the layout is done first, unless
    // the layout was cancelled.
    const cc::report::Document& document();
    // The layout still going on in slices.
    bool isLayingOut() const { return layoutTimer_.isActive(); }
    // Pages of the document the viewer shows (it shows more as they are laid out).
    int pagesShown() const { return shownPages_; }

public slots:
    void printReport();  // "打印"
    void cancelLayout(); // "取消"
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FrmRpt(QWidget* parent, std::unique_ptr<cc::report::Document> doc, bool requestPreview,
           std::function<void()> onClose);
    static FrmRpt* open(QWidget* parent, const QString& layoutPath, const cc::ResultSet& rows,
                        const QVariantMap& fields, bool requestPreview, std::function<void()> onClose);
    void layoutSlice();
    void layoutFinished();

    std::unique_ptr<cc::report::Document> doc_;
    std::unique_ptr<QPrinter> printer_;
    bool requestPreview_;  // the report request's preview: the voucher branch
    cc::report::Request request_;
    cc::ResultSet rows_;
    std::function<void()> onClose_;
    bool closed_ = false;
    QTimer layoutTimer_;
    int shownPages_ = 0;  // pages the viewer showed at its last update

    std::unique_ptr<Ui::FrmRpt> ui;
    QPrintPreviewWidget* CRViewer91;
};
