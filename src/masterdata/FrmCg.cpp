#include "masterdata/FrmCg.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "core/DocumentNumbers.h"
#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "masterdata/PurchaseStore.h"

using namespace cc;

const QString FrmCg::ReviewedLineMessage = QStringLiteral("此单已经审核，不能再进行修改！");

namespace {
const QString Lines = QStringLiteral("采购单");
// Reviewed or issued lines belong to the review and the voucher: every
// change of a line is written only while it is still neither.
const QString UnlockedLine = QStringLiteral("coalesce(CK, 0) = 0 and coalesce(是否开单, 0) = 0");
}  // namespace

FrmCg::FrmCg(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCg"));
    setWindowTitle(QStringLiteral("采购录入"));

    Toolbar1 = new DataFormToolbar(this);
    ui::place(Toolbar1, 0, 0, 12000, 570);
    connect(Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(Toolbar1, &DataFormToolbar::newClicked, this, &FrmCg::newLine);
    connect(Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmCg::deleteLine);
    connect(Toolbar1, &DataFormToolbar::queryClicked, this, &FrmCg::queryOrder);
    connect(Toolbar1, &DataFormToolbar::storeClicked, this, &FrmCg::store);

    auto line = [this](const QString& name, const QString& label, int left, int top, int width) {
        auto* l = new QLabel(label, this);
        ui::place(l, left, top + 60, 1100, 300);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        ui::place(box, left + 1140, top, width, 360);
        return box;
    };
    TxtDh = line(QStringLiteral("TxtDh"), QStringLiteral("单    号"), 120, 700, 2400);
    TxtDh->setReadOnly(true);
    TxtDh->setFont(ui::font(QStringLiteral("宋体"), 10.5, true));
    TxtGSbh = line(QStringLiteral("TxtGSbh"), QStringLiteral("供货商编号"), 120, 1140, 2400);
    TxtGSmc = line(QStringLiteral("TxtGSmc"), QStringLiteral("供货商名称"), 120, 1580, 4400);
    TxtHh = line(QStringLiteral("TxtHh"), QStringLiteral("货    号"), 120, 2020, 2400);
    Txtsl = line(QStringLiteral("Txtsl"), QStringLiteral("数量"), 120, 2460, 1200);
    TxtDw = line(QStringLiteral("TxtDw"), QStringLiteral("单位"), 2520, 2460, 1000);
    Txtdj = line(QStringLiteral("Txtdj"), QStringLiteral("单价"), 120, 2900, 1200);
    TxtJe = line(QStringLiteral("TxtJe"), QStringLiteral("金额"), 2520, 2900, 1000);
    TxtJe->setReadOnly(true);
    Opt1 = new QRadioButton(QStringLiteral("欠款采购"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt1->setChecked(true);
    ui::place(Opt1, 4760, 2490, 1200, 300);
    Opt2 = new QRadioButton(QStringLiteral("全款采购"), this);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    Opt2->setEnabled(false);
    ui::place(Opt2, 4760, 2930, 1200, 300);
    auto* labBz = new QLabel(QStringLiteral("备    注"), this);
    ui::place(labBz, 120, 3400, 1100, 300);
    TxtBz = new QPlainTextEdit(this);
    TxtBz->setObjectName(QStringLiteral("TxtBz"));
    ui::place(TxtBz, 1260, 3340, 4400, 600);

    Adodc1 = listSource(this, session.db, QStringLiteral("供应商"), QStringLiteral("Adodc1"));
    DataGrid1 = listGrid(this, Adodc1);
    ui::place(DataGrid1, 6000, 700, 6000, 3240);

    Adodc2 = listSource(this, session.db, Lines, QStringLiteral("Adodc2"));
    Adodc2->setWriteCondition(UnlockedLine);
    Adodc2->setStaleRowMessage(ReviewedLineMessage);
    DataGrid2 = new DataGrid(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setSource(Adodc2);
    DataGrid2->setEditable(true);
    // Decided again on every change of the current line, by mouse or keyboard.
    DataGrid2->setRowEditable([this](int row) { return lineUnlocked(row); });
    connect(DataGrid2, &DataGrid::keyRefused, this, &FrmCg::refuseReviewedLine);
    ui::place(DataGrid2, 0, 4080, 12000, 3000);

    connect(Txtsl, &QLineEdit::textChanged, this, &FrmCg::computeAmount);
    connect(Txtdj, &QLineEdit::textChanged, this, &FrmCg::computeAmount);
    // The supplier boxes filter the picker once typing pauses, off the window's thread.
    supplierPause_ = new TypingPause(this, [] {});
    connect(TxtGSbh, &QLineEdit::textChanged, this, [this](const QString& t) {
        supplierPause_->typed([this, t] { listSuppliers(QStringLiteral("供应商编号"), t); });
    });
    connect(TxtGSmc, &QLineEdit::textChanged, this, [this](const QString& t) {
        supplierPause_->typed([this, t] { listSuppliers(QStringLiteral("供应商名称"), t); });
    });
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmCg::pickSupplier);

    AddDh();
    Adodc2->open(ListQuery::from(QStringLiteral("采购单")));
    Adodc1->open(ListQuery::from(QStringLiteral("供应商")).select({QStringLiteral("供应商编号"), QStringLiteral("供应商名称")}));
    DataGrid1->setColumnWidthTwips(QStringLiteral("供应商编号"), 1000);
    DataGrid1->setColumnWidthTwips(QStringLiteral("供应商名称"), 10000);
    WheelPaging::install(this);
    locked_ = true;
    Lock_Text();
}

FrmCg::~FrmCg() = default;

void FrmCg::AddDh()
{
    try {
        number_ = DocumentNumbers::next(Adodc2->db(), numbering::purchaseOrder());
    } catch (const DbError& e) {
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        number_.clear();
    }
    TxtDh->setText(number_);
}

void FrmCg::Set_Empty()
{
    for (QLineEdit* box : {TxtHh, Txtsl, Txtdj, TxtJe})
        box->clear();
}

void FrmCg::Lock_Text()
{
    for (QWidget* box : std::initializer_list<QWidget*>{TxtHh, Txtsl, TxtDw, Txtdj, TxtJe, TxtBz})
        box->setEnabled(!locked_);
    if (locked_) {
        TxtGSbh->setEnabled(false);
        TxtGSmc->setEnabled(false);
    } else if (TxtGSmc->text().isEmpty()) {
        TxtGSbh->setEnabled(true);
        TxtGSmc->setEnabled(true);
        DataGrid1->setEnabled(true);
    } else {
        // One order, one supplier: once the first line has one it stays.
        DataGrid1->setEnabled(false);
    }
}

void FrmCg::newLine()
{
    locked_ = false;
    Lock_Text();
    Set_Empty();
    (TxtDh->text().isEmpty() ? TxtDh : TxtHh)->setFocus();
    Toolbar1->enterNewState();
}

void FrmCg::store()
{
    const struct {
        QLineEdit* box;
        const char* message;
    } required[] = {{TxtDh, "请输入单号！"}, {TxtHh, "请输入货号！"}, {Txtsl, "请输入数量~！"}, {Txtdj, "请输入单价！"}};
    for (const auto& r : required) {
        if (r.box->text().isEmpty()) {
            msg::box(this, QString::fromUtf8(r.message), msg::Icon::Exclamation);
            r.box->setFocus();
            return;
        }
    }
    // A quantity or price that is no number, beyond the largest amount or
    // below 0, or whose amount is beyond it, is refused like a missing one:
    // nothing is written.
    const purchase::Numbers typed{Txtsl->text(), Txtdj->text()};
    if (const auto refused = purchase::firstRefused(typed)) {
        msg::box(this, purchase::refusedMessage(*refused), msg::Icon::Exclamation);
        (*refused == purchase::Field::Quantity ? Txtsl : Txtdj)->setFocus();
        return;
    }
    QVariantMap line{
        {QStringLiteral("采购日期"), clock::today()},
        {QStringLiteral("供应商编号"), TxtGSbh->text().trimmed()},
        {QStringLiteral("供应商名称"), TxtGSmc->text().trimmed()},
        {QStringLiteral("货号"), TxtHh->text().trimmed()},
        {QStringLiteral("单位"), TxtDw->text().trimmed()},
        {QStringLiteral("采购方式"), Opt1->isChecked() ? QStringLiteral("欠款采购") : QStringLiteral("全款采购")},
        {QStringLiteral("备注"), TxtBz->toPlainText().trimmed()},
        {QStringLiteral("凭证号"), QStringLiteral("0")},
    };
    line.insert(purchase::lineValues(typed));
    const Db db = Adodc2->db();
    try {
        auto write = [&](const QString& number) {
            line.insert(QStringLiteral("单号"), number);
            db.insert(Lines, line);
        };
        if (numberConfirmed_) {
            db.transaction([&] { write(number_.trimmed()); });
        } else {
            // The number shown since the opening may have been stored by
            // another workstation meanwhile: the next free one is used then.
            number_ = DocumentNumbers::store(db, numbering::purchaseOrder(), TxtDh->text(), write);
            numberConfirmed_ = true;
            TxtDh->setText(number_);
        }
    } catch (const DbError& e) {
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        return;
    }
    Toolbar1->enterStoredState();
    locked_ = true;
    Lock_Text();
    Adodc2->open(ListQuery::from(QStringLiteral("采购单")).where(QStringLiteral("单号 = ?"), {number_.trimmed()}));
}

bool FrmCg::lineUnlocked(int row) const
{
    return Adodc2->value(row, QStringLiteral("CK")).toInt() == 0 &&
           Adodc2->value(row, QStringLiteral("是否开单")).toInt() == 0;
}

void FrmCg::refuseReviewedLine() { msg::critical(this, ReviewedLineMessage); }

void FrmCg::deleteLine()
{
    const int row = Adodc2->currentRow();
    if (row < 0)
        return;
    // The last line when no second one is listed: read from the rows at
    // hand, never by counting the list.
    const bool lastLine = Adodc2->rowCount() < 2 && !Adodc2->canFetchMore();
    if (!lineUnlocked(row)) {
        refuseReviewedLine();
        return;
    }
    // Written under the same condition: a line reviewed meanwhile on another
    // workstation is refused (and the list read again).
    if (Adodc2->remove() && lastLine)
        Toolbar1->button(DataFormToolbar::Delete)->setEnabled(false);
}

void FrmCg::queryOrder()
{
    const QString number = msg::input(this, QStringLiteral("请输入欲查询单号。")).trimmed();
    if (number.isEmpty())
        Adodc2->open(ListQuery::from(QStringLiteral("采购单")));
    else
        Adodc2->open(ListQuery::from(QStringLiteral("采购单")).where(QStringLiteral("单号 = ?"), {number}));
}

void FrmCg::listSuppliers(const QString& column, const QString& text)
{
    QVariantList params;
    ListQuery list =
        ListQuery::from(QStringLiteral("供应商")).select({QStringLiteral("供应商编号"), QStringLiteral("供应商名称")});
    if (!text.isEmpty())
        list.where(Adodc1->db().contains(QStringLiteral("供应商"), column, text, params), params);
    Adodc1->openLater(list, [this] {
        DataGrid1->setColumnWidthTwips(QStringLiteral("供应商编号"), 1000);
        DataGrid1->setColumnWidthTwips(QStringLiteral("供应商名称"), 6000);
    });
}

void FrmCg::pickSupplier()
{
    // One order, one supplier: once the boxes are locked (before 新增 and
    // after the order's first line is stored) the list stays clickable but
    // may not change them.
    if (!TxtGSmc->isEnabled())
        return;
    // Both values are read before the boxes change: each box's change lists
    // the suppliers anew and moves the picker's current row.
    const QString number = Adodc1->value(QStringLiteral("供应商编号")).toString();
    const QString name = Adodc1->value(QStringLiteral("供应商名称")).toString();
    TxtGSbh->setText(number);
    TxtGSmc->setText(name);
}

void FrmCg::computeAmount() { TxtJe->setText(num::show(num::val(Txtsl->text()) * num::val(Txtdj->text()))); }

void FrmCg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int pickerWidth = width() - DataGrid1->x() - ui::px(150);
    if (pickerWidth > 0)
        DataGrid1->resize(pickerWidth, DataGrid1->height());
    const int gridWidth = width() - ui::px(150);
    const int gridHeight = height() - DataGrid2->y() - ui::px(550);
    if (gridWidth > 0 && gridHeight > 0)
        DataGrid2->resize(gridWidth, gridHeight);
    Toolbar1->resize(width(), Toolbar1->height());
}

