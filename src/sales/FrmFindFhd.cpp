/*
 * Finds the delivery notes of a chosen year and month, totals them and prints them. find() turns
 * the filter boxes into a condition held in kept_, and the list, the sum and the report are all
 * built from that copy, so they agree with each other even after the boxes change. The list and
 * the sum are read separately in the background, with a counter that drops sums overtaken by a
 * newer query. Typing a purchaser name opens a pop-up customer list, from which a double-click
 * fills the name box.
 */
#include "sales/FrmFindFhd.h"

#include <QSignalBlocker>

#include "core/BackgroundRead.h"
#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "sales/CustomerList.h"
#include "ui_FrmFindFhd.h"

using namespace cc;

namespace {
constexpr int FirstYear = 2011;
constexpr int LastListedYear = 2030;

// Builds the pop-up's query. contains() fills params while it writes the condition, so it has to
// run before both are handed to where().
ListQuery customersContaining(const Db& db, const QString& text)
{
    QVariantList params;
    const QString where = db.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), text, params);
    return ListQuery::from(QStringLiteral("petkh"))
        .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
        .where(where, params)
        .orderBy({QStringLiteral("id")});
}
}  // namespace

FrmFindFhd::FrmFindFhd(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmFindFhd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    // From the first year of the system to this year at least.
    const int thisYear = clock::today().year();
    // The list grows by itself once the current year passes LastListedYear: in 2032 it runs from
    // 2011 to 2032, so the current year selected below is present as long as the clock is not
    // before FirstYear.
    for (int y = FirstYear; y <= std::max(LastListedYear, thisYear); ++y)
        ui->CombNf->addItem(QStringLiteral("%1年").arg(y));
    ui->CombNf->setCurrentText(QStringLiteral("%1年").arg(thisYear));
    for (int m = 1; m <= 12; ++m)
        ui->CombYf->addItem(QStringLiteral("%1月").arg(m));
    // No month is chosen at the start, and find() refuses to run until one is.
    ui->CombYf->setCurrentIndex(-1);
    // The name box takes the width the filters leave, at least twelve
    // characters of a company name (twenty and more on a usual screen).
    ui->TxtLtd->setMinimumWidth(12 * ui->TxtLtd->fontMetrics().horizontalAdvance(QChar(0x6D77)));

    Adodc1 = listSource(this, session.db, QStringLiteral("发货单"));
    Adodc2 = listSource(this, session.db, QStringLiteral("petkh"));

    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setShownColumns({QStringLiteral("月份"), QStringLiteral("发货日期"), QStringLiteral("采购单位"),
                                    QStringLiteral("总金额"), QStringLiteral("是否含税"), QStringLiteral("是否付款"),
                                    QStringLiteral("备注")});
    ui->DataGrid1->column(QStringLiteral("采购单位")).width(CompanyNameTwips);
    ui->DataGrid1->column(QStringLiteral("总金额")).displayFormat(QStringLiteral("\"￥\"#,##0.00"));

    // The customer list opens above the result list while a name is typed.
    ui->DataGrid2->setSource(Adodc2);
    showCustomerColumns(ui->DataGrid2);
    ui->DataGrid2->hide();

    // Each click flips the paid box instead of copying the state of ChkAll, so the two stay in
    // step only if the form starts them matching and no code changes either one on its own.
    connect(ui->ChkAll, &QCheckBox::clicked, this, [this] { ui->ChkFk->setEnabled(!ui->ChkFk->isEnabled()); });
    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmFindFhd::find);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmFindFhd::printNotes);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    // The customer list follows typing after the pause, read off the window's thread.
    namePause_ = new TypingPause(this, [this] { nameTyped(); });
    namePause_->watch(ui->TxtLtd);
    connect(ui->DataGrid2, &DataGrid::rowDoubleClicked, this, &FrmFindFhd::customerChosen);
    connect(ui->DataGrid1, &QAbstractItemView::clicked, ui->DataGrid2, &QWidget::hide);

    // A condition that no row meets opens the list empty; notes appear with the first find().
    Adodc1->open(ListQuery::from(QStringLiteral("发货单")).where(QStringLiteral("1=0")).orderBy({QStringLiteral("id")}));
    WheelPaging::install(this);
}

FrmFindFhd::~FrmFindFhd() = default;

void FrmFindFhd::nameTyped()
{
    // The pop-up is shown without waiting for this read, so its rows may change a moment after it
    // opens.
    Adodc2->openLater(customersContaining(Adodc2->db(), ui->TxtLtd->text().trimmed()));
    ui->DataGrid2->show();
}

void FrmFindFhd::customerChosen(int row)
{
    // The chosen name is no keystroke: the pop-up stays closed.
    const QSignalBlocker quiet(ui->TxtLtd);
    // A double-click that hits no row, or an empty list, clears the name instead of keeping the
    // typed part.
    if (row >= 0 && Adodc2->rowCount() > 0)
        ui->TxtLtd->setText(Adodc2->value(row, QStringLiteral("公司名称")).toString());
    else
        ui->TxtLtd->clear();
    ui->DataGrid2->hide();
}

void FrmFindFhd::find()
{
    if (ui->CombYf->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请先选择月份！"));
        ui->CombYf->setFocus();
        return;
    }
    // Replaced only after the month check, so a refused query leaves the previous condition in
    // force for the sum and the print.
    kept_ = DeliveryNoteStore::filter(ui->CombNf->currentText(), ui->CombYf->currentText(), ui->TxtLtd->text(),
                                      ui->ChkAll->isChecked(), ui->ChkFk->isChecked());
    // The month's notes and their sum are read off the window's thread.
    ui->CmdPrint->setEnabled(false);
    // Printing stays disabled until the new rows are in, and comes back only if there are some.
    Adodc1->openLater(
        ListQuery::from(QStringLiteral("发货单")).where(kept_->where, kept_->params).orderBy({QStringLiteral("id")}),
        [this] { ui->CmdPrint->setEnabled(!Adodc1->isEmpty()); });
    JiSuan();
}

void FrmFindFhd::JiSuan()
{
    if (!kept_) {
        ui->LabCount->setText(QStringLiteral("合计："));
        return;
    }
    const Db db = Adodc1->db();
    const DeliveryFilter f = *kept_;
    // Every request takes the next number and its answer compares it with the latest. If request 1
    // answers after request 2 was started, it finds 1 against 2 and leaves the label alone.
    const quint64 asked = ++sumAsked_;
    // The filter and the connection are captured by value, because kept_ may hold a newer
    // condition when the answer arrives.
    BackgroundRead::start(db, DeliveryNoteStore::sumStatement(f), f.params, this,
                          [this, db, f, asked](const BackgroundRead::Result& r) {
                              if (asked != sumAsked_)
                                  return;  // a newer query's sum follows
                              if (r.ok) {
                                  ui->LabCount->setText(DeliveryNoteStore::sumLabelOf(r.first()));
                                  return;
                              }
                              // Read again here, where the failure is told.
                              const auto label = cc::ui::attempt(
                                  this, [&] { return DeliveryNoteStore(db).sumLabel(f); }, QStringLiteral("错误"));
                              // If the second read fails too, the label keeps its former text.
                              if (label)
                                  ui->LabCount->setText(*label);
                          });
}

void FrmFindFhd::printNotes()
{
    // Without a finished query there is no condition to print by, so the call does nothing.
    if (!kept_)
        return;
    // The month's notes are read off the window's thread; the button waits meanwhile.
    ui->CmdPrint->setEnabled(false);
    // The report reads the notes again by the kept condition instead of taking the list's rows.
    // The button returns to the state the list calls for, so an empty list leaves it disabled.
    report::printRequestLater(this, Adodc1->db(),
                              {QStringLiteral("发货单.rpt"), DeliveryNoteStore::printStatement(*kept_), kept_->params},
                              [this](FrmRpt*) { ui->CmdPrint->setEnabled(!Adodc1->isEmpty()); });
}
