/*
 * Collects products from a list with photos into a scratch list under one quotation number, then
 * prints, exports and finally stores that list. Adodc1 feeds the product grid and Adodc2 the
 * scratch grid; adding or deleting goes through a QuoteStore and then requeries Adodc2. Calls on
 * the store run inside attempt, and its result is checked wherever the next step depends on it.
 * The constructor empties the scratch list, and closing the window appends what was collected to
 * the quotation's lines.
 */
#include "sales/Frm报价.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include "core/Ini.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "masterdata/FrmLtdZd.h"
#include "reports/Report.h"
#include "reports/Workbook.h"
#include "sales/QuotationList.h"
#include "sales/QuoteStore.h"
#include "shell/DataEnvironment.h"
#include "ui_Frm报价.h"

using namespace cc;

// Qt requires Q_INIT_RESOURCE to be used outside any namespace, so this wrapper must not move into
// the anonymous one below.
static void initSalesResources() { Q_INIT_RESOURCE(sales); }

namespace {
// Without the setup file the name is empty, and the window title is then just the form's own
// caption.
QString firmName()
{
    const QString ini = setupIniPath();
    return PathExists(ini) ? ReadIni(ini, QStringLiteral("CompanyName")) : QString();
}

const QStringList productColumns = {QStringLiteral("类别"), QStringLiteral("编号"), QStringLiteral("品名"),
                                    QStringLiteral("规格"), QStringLiteral("单价"), QStringLiteral("单位"),
                                    QStringLiteral("备注")};
}  // namespace

void Frm报价::registerReport()
{
    initSalesResources();
    report::registerBuiltIn({QStringLiteral("Dcpbjd"), QStringLiteral("CmdBjMx"),
                             QStringLiteral(":/sales/reports/Dcpbjd.rpt")});
}

Frm报价::Frm报价(const Session& session, const QString& quoteNo, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Frm报价>())
{
    ui->setupUi(this);
    setWindowTitle(firmName() + windowTitle());
    // The window deletes itself once closed, so it must be created with new and not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->LabDh->setText(quoteNo);
    ui->CmdExc->setShortcut(QKeySequence(Qt::Key_Escape));

    products_ = new QuotationList(this, session.db, QStringLiteral("pet"), ui->SplitTop, ui->DataGrid1, ui->imgFile);
    Adodc1 = products_->source();
    Adodc2 = listSource(this, session.db, QStringLiteral("lsbjd"));

    ui->DataGrid2->setSource(Adodc2);
    QuotationList::showLineColumns(ui->DataGrid2);

    ui->Text1->installEventFilter(this);
    // Mouse presses on a scrolling grid arrive at its viewport, not at the grid itself, so the
    // filter has to sit there.
    ui->DataGrid1->viewport()->installEventFilter(this);
    connect(ui->Text1, &QLineEdit::textChanged, this, &Frm报价::productTyped);
    connect(ui->Text1, &QLineEdit::returnPressed, this, &Frm报价::addProduct);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { addProduct(); });
    connect(ui->CmdAddNew, &QPushButton::clicked, this, &Frm报价::addProduct);
    connect(ui->CmdBj, &QPushButton::clicked, this, &Frm报价::printQuote);
    connect(ui->CmdDel, &QPushButton::clicked, this, &Frm报价::deleteLine);
    connect(ui->CmdExc, &QPushButton::clicked, this, &Frm报价::exportLines);
    connect(ui->CmdQuit, &QPushButton::clicked, this, &QWidget::close);

    openProducts(QString());
    // A new quotation starts from an empty scratch list.
    cc::ui::attempt(this, [&] { store().clearScratch(); }, QStringLiteral("错误"));
    // Opened after the clearing, so the grid shows its result. Ordering by id keeps the newest
    // line at the end, where deleteLine moves to.
    Adodc2->open(ListQuery::from(QStringLiteral("lsbjd")).orderBy({QStringLiteral("id")}));
    enableLineButtons(false);
}

// Defined here because the header only forward-declares Ui::Frm报价, and unique_ptr needs the
// complete type to delete it.
Frm报价::~Frm报价() = default;

QuoteStore Frm报价::store() const { return QuoteStore(Adodc2->db()); }

// The match is on the whole number: with products A1 and A12, typing A lists nothing and A1 lists
// the first alone. An empty result also clears the photo, so no picture of an earlier product
// remains.
void Frm报价::openProducts(const QString& exactNumber)
{
    ListQuery q = products_->rows().select(productColumns + QStringList{QStringLiteral("id")});
    if (!exactNumber.isEmpty())
        q.where(QStringLiteral("编号 = ?"), {exactNumber});
    Adodc1->open(q);
    if (Adodc1->isEmpty())
        ui->imgFile->clear();
}

bool Frm报价::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Text1 && event->type() == QEvent::FocusIn) {
        // Typing starts over: the box empty, every product listed.
        js_ = true;
        // With js_ already set, clearing a filled box runs productTyped and relists everything.
        // Clearing an empty box emits no textChanged, so the list is opened explicitly as well.
        ui->Text1->clear();
        openProducts(QString());
    } else if (watched == ui->DataGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        js_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// textChanged also fires when code clears the box; js_ decides whether such a change relists the
// products.
void Frm报价::productTyped()
{
    if (!js_)
        return;
    const QString number = ui->Text1->text();
    if (!number.isEmpty())
        products_->showPhotoOf(number);
    openProducts(number);
}

void Frm报价::enableLineButtons(bool on)
{
    for (QPushButton* b : {ui->CmdDel, ui->CmdBj, ui->CmdExc})
        b->setEnabled(on);
}

// Serves Enter, the double click and the button. The chosen row's id is read before the box is
// cleared, because clearing may relist the products and change the current row.
void Frm报价::addProduct()
{
    const int row = Adodc1->currentRow();
    if (row >= 0 && Adodc1->rowCount() > 0) {
        const auto added = cc::ui::attempt(
            this, [&] { return store().addScratch(ui->LabDh->text(), Adodc1->rowId(row)); }, QStringLiteral("错误"));
        // No result means the call failed, and the typed number stays in the box. A false result
        // is a duplicate: it is reported, then the box is cleared as after a success.
        if (!added) {
            Adodc2->requery();
            return;
        }
        if (!*added)
            msg::box(this, QuoteStore::DuplicateMessage);
        ui->Text1->clear();
        ui->DataGrid1->setFocus();
        enableLineButtons(true);
    }
    Adodc2->requery();
}

void Frm报价::deleteLine()
{
    const int row = Adodc2->currentRow();
    if (row >= 0)
        cc::ui::attempt(this, [&] { store().removeScratch(Adodc2->rowId(row)); }, QStringLiteral("错误"));
    Adodc2->requery();
    if (Adodc2->isEmpty())
        enableLineButtons(false);
    else
        Adodc2->moveLast();
}

void Frm报价::printQuote()
{
    registerReport();
    const QString number = ui->LabDh->text();
    const auto header = cc::ui::attempt(this, [&] { return store().header(number); }, QStringLiteral("错误"));
    if (!header)
        return;
    // Without a stored header the quotation prints with empty addressee and place.
    QVariantMap fields = FrmLtdZd::firmFields();
    fields.insert(QStringLiteral("PassDh"), number);
    fields.insert(QStringLiteral("BjdCompany"), header->value(QStringLiteral("公司名称")).toString());
    fields.insert(QStringLiteral("BjdPlace"), header->value(QStringLiteral("交货地点")).toString());
    DataEnvironment& de = Data1();
    de.setCommandText(QStringLiteral("CmdBjMx"), QuoteStore::reportStatement());
    de.showReport(this, QStringLiteral("Dcpbjd"), {number, number}, fields);
}

Workbook Frm报价::workbookOf(const QList<QVariantMap>& lines)
{
    Workbook book(QStringLiteral("报价单"));
    const QStringList& columns = QuoteStore::lineColumns();
    for (int c = 0; c < columns.size(); ++c)
        book.text(0, c, columns[c]);
    int row = 1;
    for (const QVariantMap& line : lines) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = line.value(columns[c]);
            const bool isNumber = columns[c] == QStringLiteral("装箱率") || columns[c] == QStringLiteral("单价");
            if (isNumber) {
                // A missing figure leaves its cell unwritten, so it can be told from a real 0.
                if (!v.isNull())
                    book.number(row, c, v.toDouble());
            } else {
                book.text(row, c, v.toString());
            }
        }
        ++row;
    }
    return book;
}

void Frm报价::exportLines()
{
    QString path = msg::saveFileName(this, QStringLiteral("导出文件为"), QString(),
                                     QStringLiteral("Excel 工作簿(*.xlsx)"));
    if (path.isEmpty())
        return;
    // The name a becomes a.xlsx and a.xls becomes a.xls.xlsx, while a.XLSX stays as it is.
    if (QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    const auto lines = cc::ui::attempt(this, [&] { return store().scratchLines(); }, QStringLiteral("错误"));
    if (!lines)
        return;
    QString error;
    if (!workbookOf(*lines).save(path, &error))
        msg::critical(this, error);
}

void Frm报价::closeEvent(QCloseEvent* event)
{
    // The collected lines join the quotation's lines, once.
    if (!copied_) {
        // Set before the copy, so a second close event cannot append the lines twice; a failed
        // copy is not retried either.
        copied_ = true;
        // On failure the lines stay in the scratch list; the user is told.
        cc::ui::attempt(this, [&] { store().copyScratchToLines(); }, QStringLiteral("错误"));
    }
    QWidget::closeEvent(event);
}
