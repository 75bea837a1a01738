#include "sales/Frm报价.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Ini.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/ProductPhoto.h"
#include "reports/Report.h"
#include "reports/Workbook.h"
#include "sales/QuoteStore.h"
#include "shell/DataEnvironment.h"

using namespace cc;

static void initSalesResources() { Q_INIT_RESOURCE(sales); }

namespace {
QPushButton* button(QWidget* parent, const QString& caption, const char* name, int left, int width = 1500)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left, 4960, width, 400);
    return b;
}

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

Frm报价::Frm报价(const Session& session, const QString& quoteNo, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm报价"));
    setWindowTitle(firmName() + QStringLiteral("－－产品报价"));
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, QStringLiteral("pet"));
    Adodc2 = listSource(this, session.db, QStringLiteral("lsbjd"));

    DataGrid1 = listGrid(this, Adodc1);
    DataGrid1->setForcedColumn(QStringLiteral("编号"));
    ui::place(DataGrid1, 60, 60, 9800, 4800);
    Frame2 = new QGroupBox(QStringLiteral("样品图："), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::place(Frame2, 9960, 60, 4900, 4800);
    imgFile = new QLabel(Frame2);
    imgFile->setObjectName(QStringLiteral("imgFile"));
    imgFile->setScaledContents(true);
    ui::place(imgFile, 120, 300, 4660, 4380);

    ui::place(new QLabel(QStringLiteral("单 号："), this), 120, 5045, 700, 270);
    LabDh = new QLabel(quoteNo, this);
    LabDh->setObjectName(QStringLiteral("LabDh"));
    ui::place(LabDh, 820, 5045, 1300, 270);
    ui::place(new QLabel(QStringLiteral("产品编号："), this), 2200, 5045, 1000, 270);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::place(Text1, 3200, 5000, 1600, 330);
    CmdAddNew = button(this, QStringLiteral("添加到报价单[&A]"), "CmdAddNew", 5000, 1900);
    CmdBj = button(this, QStringLiteral("生成报价单[&N]"), "CmdBj", 7000, 1700);
    CmdDel = button(this, QStringLiteral("删除[&D]"), "CmdDel", 8800, 1100);
    CmdExc = button(this, QStringLiteral("生成EXCEL表"), "CmdExc", 10000, 1500);
    CmdQuit = button(this, QStringLiteral("退出[&Q]"), "CmdQuit", 11600, 1100);
    CmdAddNew->setDefault(true);
    CmdAddNew->setAutoDefault(true);
    CmdExc->setShortcut(QKeySequence(Qt::Key_Escape));

    DataGrid2 = new DataGrid(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setSource(Adodc2);
    DataGrid2->setShownColumns(QuoteStore::lineColumns());
    ui::place(DataGrid2, 60, 5500, 14800, 3200);

    Text1->installEventFilter(this);
    DataGrid1->viewport()->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, &Frm报价::productTyped);
    connect(Text1, &QLineEdit::returnPressed, this, &Frm报价::addProduct);
    connect(DataGrid1, &DataGrid::rowChanged, this, &Frm报价::productMoved);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { addProduct(); });
    connect(CmdAddNew, &QPushButton::clicked, this, &Frm报价::addProduct);
    connect(CmdBj, &QPushButton::clicked, this, &Frm报价::printQuote);
    connect(CmdDel, &QPushButton::clicked, this, &Frm报价::deleteLine);
    connect(CmdExc, &QPushButton::clicked, this, &Frm报价::exportLines);
    connect(CmdQuit, &QPushButton::clicked, this, &QWidget::close);

    openProducts(QString());
    // A new quotation starts from an empty scratch list.
    try {
        store().clearScratch();
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
    }
    Adodc2->open(ListQuery::from(QStringLiteral("lsbjd")).orderBy({QStringLiteral("id")}));
    enableLineButtons(false);
    resize(ui::px(15000), ui::px(8800));
}

Frm报价::~Frm报价() = default;

QuoteStore Frm报价::store() const { return QuoteStore(Adodc2->db()); }

void Frm报价::openProducts(const QString& exactNumber)
{
    ListQuery q = ListQuery::from(QStringLiteral("pet")).select(productColumns + QStringList{QStringLiteral("id")});
    if (!exactNumber.isEmpty())
        q.where(QStringLiteral("编号 = ?"), {exactNumber});
    Adodc1->open(q.orderBy({QStringLiteral("id")}));
    if (Adodc1->isEmpty())
        imgFile->clear();
}

void Frm报价::showPhoto(const QVariant& productId) { masterdata::showProductPhoto(imgFile, productId, Adodc1->db()); }

bool Frm报价::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        // Typing starts over: the box empty, every product listed.
        js_ = true;
        Text1->clear();
        openProducts(QString());
    } else if (watched == DataGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        js_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void Frm报价::productTyped()
{
    if (!js_)
        return;
    const QString number = Text1->text();
    if (!number.isEmpty()) {
        try {
            showPhoto(store().productIdEqual(number));
        } catch (const DbError&) {
            imgFile->clear();
        }
    }
    openProducts(number);
}

void Frm报价::productMoved(int row)
{
    if (row < 0 || Adodc1->rowCount() == 0)
        return;
    colBh_ = Adodc1->value(row, QStringLiteral("编号")).toString();
    try {
        showPhoto(store().productIdEqual(colBh_));
    } catch (const DbError&) {
        imgFile->clear();
    }
}

void Frm报价::enableLineButtons(bool on)
{
    for (QPushButton* b : {CmdDel, CmdBj, CmdExc})
        b->setEnabled(on);
}

void Frm报价::addProduct()
{
    const int row = Adodc1->currentRow();
    if (row >= 0 && Adodc1->rowCount() > 0) {
        bool added = false;
        try {
            added = store().addScratch(LabDh->text(), Adodc1->rowId(row));
        } catch (const DbError& e) {
            msg::dbError(this, e, QStringLiteral("错误"));
            Adodc2->requery();
            return;
        }
        if (!added)
            msg::box(this, QuoteStore::DuplicateMessage);
        Text1->clear();
        DataGrid1->setFocus();
        enableLineButtons(true);
    }
    Adodc2->requery();
}

void Frm报价::deleteLine()
{
    const int row = Adodc2->currentRow();
    if (row >= 0) {
        try {
            store().removeScratch(Adodc2->rowId(row));
        } catch (const DbError& e) {
            msg::dbError(this, e, QStringLiteral("错误"));
        }
    }
    Adodc2->requery();
    if (Adodc2->isEmpty())
        enableLineButtons(false);
    else
        Adodc2->moveLast();
}

void Frm报价::printQuote()
{
    registerReport();
    const QString number = LabDh->text();
    QVariantMap header;
    try {
        header = store().header(number);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    // Without a stored header the quotation prints with empty addressee and place.
    QVariantMap fields = FrmLtdZd::firmFields();
    fields.insert(QStringLiteral("PassDh"), number);
    fields.insert(QStringLiteral("BjdCompany"), header.value(QStringLiteral("公司名称")).toString());
    fields.insert(QStringLiteral("BjdPlace"), header.value(QStringLiteral("交货地点")).toString());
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
    if (QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    QList<QVariantMap> lines;
    try {
        lines = store().scratchLines();
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    QString error;
    if (!workbookOf(lines).save(path, &error))
        msg::critical(this, error);
}

void Frm报价::closeEvent(QCloseEvent* event)
{
    // The collected lines join the quotation's lines, once.
    if (!copied_) {
        copied_ = true;
        try {
            store().copyScratchToLines();
        } catch (const DbError& e) {
            // The lines stay in the scratch list; the user is told.
            msg::dbError(this, e, QStringLiteral("错误"));
        }
    }
    QWidget::closeEvent(event);
}
