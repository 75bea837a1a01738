#include "masterdata/FrmCg.h"

#include <QAction>

#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "core/DocumentNumbers.h"
#include "core/LineEdit.h"
#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "masterdata/PurchaseStore.h"
#include "ui_FrmCg.h"

using namespace cc;

const QString FrmCg::ReviewedLineMessage = QStringLiteral("此单已经审核，不能再进行修改！");

namespace {
const QString Lines = QStringLiteral("采购单");
// Reviewed or issued lines belong to the review and the voucher: every
// change of a line is written only while it is still neither.
const QString UnlockedLine = QStringLiteral("coalesce(CK, 0) = 0 and coalesce(是否开单, 0) = 0");
}  // namespace

FrmCg::FrmCg(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmCg>())
{
    ui->setupUi(this);
    ui->TxtDh->setFont(ui::font(QStringLiteral("宋体"), 10.5, true));
    ui::showLines(ui->TxtBz, 3);
    connect(ui->Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(ui->Toolbar1, &DataFormToolbar::newClicked, this, &FrmCg::newLine);
    connect(ui->Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmCg::deleteLine);
    connect(ui->Toolbar1, &DataFormToolbar::queryClicked, this, &FrmCg::queryOrder);
    connect(ui->Toolbar1, &DataFormToolbar::storeClicked, this, &FrmCg::store);

    Adodc1 = listSource(this, session.db, QStringLiteral("供应商"), QStringLiteral("Adodc1"));
    ui->DataGrid1->setSource(Adodc1);

    Adodc2 = listSource(this, session.db, Lines, QStringLiteral("Adodc2"));
    Adodc2->setWriteCondition(UnlockedLine);
    Adodc2->setStaleRowMessage(ReviewedLineMessage);
    ui->DataGrid2->setSource(Adodc2);
    // The row identity is the database's own key: no user reads it.
    ui->DataGrid2->column(QStringLiteral("id")).hide();
    ui->DataGrid2->setEditable(true);
    // A line's amount (数量 × 单价) is what its voucher books: each edit keeps
    // it within the largest amount, on an unreviewed line only.
    Adodc2->setCellWriter([](const Db& db, const QVariant& id, const QString& column, const QVariant& value) {
        lines::editUnreviewed(db, QStringLiteral("采购单"), id, column, value);
    });
    // Decided again on every change of the current line, by mouse or keyboard.
    ui->DataGrid2->setRowEditable([this](int row) { return lineUnlocked(row); });
    connect(ui->DataGrid2, &DataGrid::keyRefused, this, &FrmCg::refuseReviewedLine);

    connect(ui->Txtsl, &QLineEdit::textChanged, this, &FrmCg::computeAmount);
    connect(ui->Txtdj, &QLineEdit::textChanged, this, &FrmCg::computeAmount);
    // The supplier boxes filter the picker once typing pauses, off the window's thread.
    supplierPause_ = new TypingPause(this, [] {});
    connect(ui->TxtGSbh, &QLineEdit::textChanged, this, [this](const QString& t) {
        supplierPause_->typed([this, t] { listSuppliers(QStringLiteral("供应商编号"), t); });
    });
    connect(ui->TxtGSmc, &QLineEdit::textChanged, this, [this](const QString& t) {
        supplierPause_->typed([this, t] { listSuppliers(QStringLiteral("供应商名称"), t); });
    });
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmCg::pickSupplier);

    AddDh();
    Adodc2->open(ListQuery::from(QStringLiteral("采购单")));
    Adodc1->open(ListQuery::from(QStringLiteral("供应商")).select({QStringLiteral("供应商编号"), QStringLiteral("供应商名称")}));
    WheelPaging::install(this);
    locked_ = true;
    Lock_Text();
}

FrmCg::~FrmCg() = default;

void FrmCg::AddDh()
{
    const auto next = cc::ui::attempt(
        this, [&] { return DocumentNumbers::next(Adodc2->db(), numbering::purchaseOrder()); }, QStringLiteral("错误"));
    // A failed read is told and leaves no number shown.
    number_ = next.value_or(QString());
    ui->TxtDh->setText(number_);
}

void FrmCg::Set_Empty()
{
    for (QLineEdit* box : {ui->TxtHh, ui->Txtsl, ui->Txtdj, ui->TxtJe})
        box->clear();
}

void FrmCg::Lock_Text()
{
    for (QWidget* box :
         std::initializer_list<QWidget*>{ui->TxtHh, ui->Txtsl, ui->TxtDw, ui->Txtdj, ui->TxtJe, ui->TxtBz})
        box->setEnabled(!locked_);
    if (locked_) {
        ui->TxtGSbh->setEnabled(false);
        ui->TxtGSmc->setEnabled(false);
    } else if (ui->TxtGSmc->text().isEmpty()) {
        ui->TxtGSbh->setEnabled(true);
        ui->TxtGSmc->setEnabled(true);
        ui->DataGrid1->setEnabled(true);
    } else {
        // One order, one supplier: once the first line has one it stays.
        ui->DataGrid1->setEnabled(false);
    }
}

void FrmCg::newLine()
{
    locked_ = false;
    Lock_Text();
    Set_Empty();
    (ui->TxtDh->text().isEmpty() ? ui->TxtDh : ui->TxtHh)->setFocus();
    ui->Toolbar1->enterNewState();
}

void FrmCg::store()
{
    const struct {
        QLineEdit* box;
        const char* message;
    } required[] = {{ui->TxtDh, "请输入单号！"}, {ui->TxtHh, "请输入货号！"}, {ui->Txtsl, "请输入数量~！"}, {ui->Txtdj, "请输入单价！"}};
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
    const purchase::Numbers typed{ui->Txtsl->text(), ui->Txtdj->text()};
    if (const auto refused = purchase::firstRefused(typed)) {
        msg::box(this, purchase::refusedMessage(*refused), msg::Icon::Exclamation);
        (*refused == purchase::Field::Quantity ? ui->Txtsl : ui->Txtdj)->setFocus();
        return;
    }
    QVariantMap line{
        {QStringLiteral("采购日期"), clock::today()},
        {QStringLiteral("供应商编号"), ui->TxtGSbh->text().trimmed()},
        {QStringLiteral("供应商名称"), ui->TxtGSmc->text().trimmed()},
        {QStringLiteral("货号"), ui->TxtHh->text().trimmed()},
        {QStringLiteral("单位"), ui->TxtDw->text().trimmed()},
        {QStringLiteral("采购方式"), ui->Opt1->isChecked() ? QStringLiteral("欠款采购") : QStringLiteral("全款采购")},
        {QStringLiteral("备注"), ui->TxtBz->toPlainText().trimmed()},
        {QStringLiteral("凭证号"), QStringLiteral("0")},
    };
    line.insert(purchase::lineValues(typed));
    const Db db = Adodc2->db();
    const auto write = [&](const QString& number) {
        line.insert(QStringLiteral("单号"), number);
        db.insert(Lines, line);
    };
    if (numberConfirmed_) {
        if (!cc::ui::attempt(this, [&] { db.transaction([&] { write(number_.trimmed()); }); }, QStringLiteral("错误")))
            return;
    } else {
        // The number shown since the opening may have been stored by
        // another workstation meanwhile: the next free one is used then.
        const auto used = cc::ui::attempt(
            this, [&] { return DocumentNumbers::store(db, numbering::purchaseOrder(), ui->TxtDh->text(), write); },
            QStringLiteral("错误"));
        if (!used)
            return;
        number_ = *used;
        numberConfirmed_ = true;
        ui->TxtDh->setText(number_);
    }
    ui->Toolbar1->enterStoredState();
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
        ui->Toolbar1->button(DataFormToolbar::Delete)->setEnabled(false);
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
    Adodc1->openLater(list);
}

void FrmCg::pickSupplier()
{
    // One order, one supplier: once the boxes are locked (before 新增 and
    // after the order's first line is stored) the list stays clickable but
    // may not change them.
    if (!ui->TxtGSmc->isEnabled())
        return;
    // Both values are read before the boxes change: each box's change lists
    // the suppliers anew and moves the picker's current row.
    const QString number = Adodc1->value(QStringLiteral("供应商编号")).toString();
    const QString name = Adodc1->value(QStringLiteral("供应商名称")).toString();
    ui->TxtGSbh->setText(number);
    ui->TxtGSmc->setText(name);
}

void FrmCg::computeAmount()
{
    ui->TxtJe->setText(num::shownAmount(num::val(ui->Txtsl->text()), num::val(ui->Txtdj->text())));
}
