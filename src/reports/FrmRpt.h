#pragma once
// The print preview "打印预览": shows a report laid out into pages, with zoom,
// and prints it through "打印". Opened maximised and modal by a print button
// (the report request) or by the data environment (a built-in report).

#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/ResultSet.h"

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace cc::report {
class Document;
struct BuiltIn;
}  // namespace cc::report

class FrmRpt : public QWidget {
    Q_OBJECT
public:
    // The preview of the open report request: the layout RptFile of CReport
    // over RptRs. nullptr (after an error box) when the layout cannot be used.
    static FrmRpt* showRequest(QWidget* parent, const QVariantMap& fields = {});
    // A built-in report over its command's rows; onClose runs when it closes.
    static FrmRpt* showBuiltIn(QWidget* parent, const cc::report::BuiltIn& report, const cc::ResultSet& rows,
                               const QVariantMap& fields, std::function<void()> onClose);

    ~FrmRpt() override;
    const cc::report::Document& document() const { return *doc_; }

public slots:
    void printReport();  // "打印"
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrmRpt(QWidget* parent, std::unique_ptr<cc::report::Document> doc, bool requestPreview,
           std::function<void()> onClose);
    static FrmRpt* open(QWidget* parent, const QString& layoutPath, const cc::ResultSet& rows,
                        const QVariantMap& fields, bool requestPreview, std::function<void()> onClose);

    std::unique_ptr<cc::report::Document> doc_;
    std::unique_ptr<QPrinter> printer_;
    bool requestPreview_;  // the report request's preview: release it, and the voucher branch
    std::function<void()> onClose_;
    bool closed_ = false;

    QPrintPreviewWidget* CRViewer91;
    QPushButton* CmdPrint;
    QPushButton* CmdZoomIn;
    QPushButton* CmdZoomOut;
    QPushButton* CmdFitWidth;
    QPushButton* CmdFitPage;
};
