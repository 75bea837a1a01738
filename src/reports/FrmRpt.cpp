#include "reports/FrmRpt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

#include "datacontrols/MessageBox.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "datacontrols/Ui.h"
#include "ui_FrmRpt.h"

using namespace cc;

namespace {
// The hourglass while a report is read and laid out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Layout time per slice: short enough that the window keeps answering.
constexpr int SliceMs = 40;
}  // namespace

FrmRpt::FrmRpt(QWidget* parent, std::unique_ptr<report::Document> doc, bool requestPreview,
               std::function<void()> onClose)
    : QWidget(parent, Qt::Window), doc_(std::move(doc)), printer_(std::make_unique<QPrinter>()),
      requestPreview_(requestPreview), onClose_(std::move(onClose)), ui(std::make_unique<Ui::FrmRpt>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QApplication::windowIcon());

    printer_->setPageLayout(doc_->layout().pageLayout());
    // The viewer shows the pages on the window's own printer, so it is made
    // here and put below the row of buttons.
    CRViewer91 = new QPrintPreviewWidget(printer_.get(), this);
    CRViewer91->setObjectName(QStringLiteral("CRViewer91"));
    ui->pageLayout->addWidget(CRViewer91, 1);
    connect(CRViewer91, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { doc_->print(p); });

    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmRpt::printReport);
    connect(ui->CmdZoomIn, &QPushButton::clicked, this, &FrmRpt::zoomIn);
    connect(ui->CmdZoomOut, &QPushButton::clicked, this, &FrmRpt::zoomOut);
    connect(ui->CmdFitWidth, &QPushButton::clicked, this, &FrmRpt::fitWidth);
    connect(ui->CmdFitPage, &QPushButton::clicked, this, &FrmRpt::fitPage);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &FrmRpt::cancelLayout);
    CRViewer91->fitToWidth();

    // The rest of the layout runs from the event loop, one slice at a time.
    layoutTimer_.setInterval(0);
    connect(&layoutTimer_, &QTimer::timeout, this, &FrmRpt::layoutSlice);
    shownPages_ = doc_->pageCount();
    if (doc_->isComplete() || doc_->isCancelled()) {
        ui->ProgressBar->hide();
        ui->CmdCancel->hide();
    } else {
        ui->ProgressBar->setValue(qRound(doc_->progress() * 100));
        layoutTimer_.start();
    }
}

FrmRpt::~FrmRpt() = default;

FrmRpt* FrmRpt::open(QWidget* parent, const QString& layoutPath, const ResultSet& rows, const QVariantMap& fields,
                     bool requestPreview, std::function<void()> onClose)
{
    FrmRpt* w = nullptr;
    QString error;
    {
        WaitCursor hourglass;
        report::Layout layout = report::Layout::load(layoutPath, &error);
        if (error.isEmpty()) {
            auto doc = std::make_unique<report::Document>(std::move(layout), rows, fields,
                                                          report::Document::Start::Deferred);
            if (!doc->error().isEmpty())
                error = layoutPath + QStringLiteral("\n") + doc->error();
            if (error.isEmpty()) {
                // The window opens with its first page (a short report complete);
                // the rest is laid out while it shows.
                while (doc->pageCount() == 0 && !doc->layoutMore(0)) {
                }
                w = new FrmRpt(parent, std::move(doc), requestPreview, std::move(onClose));
            }
        }
    }
    if (!w) {
        // A layout that cannot be used abandons the print.
        if (!requestPreview && onClose)
            onClose();
        msg::critical(parent, QStringLiteral("报表格式错误：") + error, QStringLiteral("打印预览"));
        return nullptr;
    }
    ui::fillScreen(w);
    ui::showModal(w);
    return w;
}

FrmRpt* FrmRpt::showRequest(QWidget* parent, const report::Request& request, ResultSet rows)
{
    FrmRpt* w = open(parent, report::layoutPath(request.file), rows, request.fields, true, {});
    if (w) {
        w->request_ = request;
        w->rows_ = std::move(rows);
    }
    return w;
}

FrmRpt* FrmRpt::showBuiltIn(QWidget* parent, const report::BuiltIn& rpt, const ResultSet& rows,
                            const QVariantMap& fields, std::function<void()> onClose)
{
    FrmRpt* w = open(parent, rpt.layout, rows, fields, false, std::move(onClose));
    if (w)
        w->rows_ = rows;
    return w;
}

const report::Document& FrmRpt::document()
{
    if (!doc_->isComplete() && !doc_->isCancelled()) {
        WaitCursor hourglass;
        doc_->layoutAll();
        layoutFinished();
    }
    return *doc_;
}

void FrmRpt::layoutSlice()
{
    const bool done = doc_->layoutMore(SliceMs);
    ui->ProgressBar->setValue(qRound(doc_->progress() * 100));
    if (done) {
        layoutFinished();
        return;
    }
    // The first page shows as soon as it is laid out; later ones whenever the
    // pages laid out have doubled, so that redrawing the viewer costs no more
    // than twice its final drawing.
    if (doc_->pageCount() > 0 && doc_->pageCount() >= 2 * shownPages_ + (shownPages_ == 0 ? 1 : 0)) {
        shownPages_ = doc_->pageCount();
        CRViewer91->updatePreview();
    }
}

void FrmRpt::layoutFinished()
{
    layoutTimer_.stop();
    ui->ProgressBar->hide();
    ui->CmdCancel->hide();
    if (shownPages_ != doc_->pageCount()) {
        shownPages_ = doc_->pageCount();
        CRViewer91->updatePreview();
    }
}

void FrmRpt::cancelLayout()
{
    // The pages laid out so far stay shown; they are what "打印" prints.
    doc_->cancel();
    layoutFinished();
}

void FrmRpt::printReport()
{
    if (!requestPreview_ || !request_.commit) {
        report::print(document(), this);
        close();
        return;
    }
    // The request is committed only when its print is really sent: after the
    // print dialog, before the paper. A cancelled dialog commits nothing and
    // leaves the preview open; a failed commit prints nothing.
    Outcome outcome;
    const report::Document& doc = document();
    const bool sent = report::print(doc, this, [&] {
        outcome = Outcome::of(request_.commit);
        return outcome.done();
    });
    if (outcome.error()) {
        msg::critical(this, outcome.error()->boxText(), QStringLiteral("错误"));
        return;
    }
    if (outcome.refusal())
        msg::warn(this, outcome.refusal()->text);
    else if (!sent)
        return;
    // The preview may be deleted on close: keep the callback.
    const std::function<void()> afterPrint = request_.afterPrint;
    close();
    if (afterPrint)
        afterPrint();
}

void FrmRpt::zoomIn() { CRViewer91->zoomIn(); }
void FrmRpt::zoomOut() { CRViewer91->zoomOut(); }
void FrmRpt::fitWidth() { CRViewer91->fitToWidth(); }
void FrmRpt::fitPage() { CRViewer91->fitInView(); }

void FrmRpt::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        layoutTimer_.stop();
        if (onClose_)
            onClose_();
    }
    QWidget::closeEvent(event);
}
