/*
 * Lists the cash journal and sums a part of it chosen by keyword and period. One query built from
 * the input boxes feeds both the grid and the totals panel, so the rows shown and the sums come
 * from the same selection. One button starts and cancels the sums, and the panel's running state
 * decides which.
 */
#include "vouchers/FrmRtj.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "vouchers/CashJournalStore.h"
#include "vouchers/CashTotalsPanel.h"
#include "vouchers/FrmZmxq.h"
#include "ui_FrmRtj.h"

using namespace cc;

const QString FrmRtj::CountCaption = QStringLiteral(" 统 计");
const QString FrmRtj::CancelCaption = QStringLiteral(" 取 消");

// Also called by the month and year windows. Both callers set the grid's source first.
void showCashColumns(DataGrid* grid)
{
    grid->setShownColumns({QStringLiteral("日期"), QStringLiteral("凭证号"), QStringLiteral("摘要"), QStringLiteral("收入"),
                           QStringLiteral("支出"), QStringLiteral("材料费"), QStringLiteral("加工费"),
                           QStringLiteral("员工工资"), QStringLiteral("税金"), QStringLiteral("管理费用"),
                           QStringLiteral("易耗品"), QStringLiteral("其它")});
    grid->column(QStringLiteral("日期")).displayFormat(QStringLiteral("yyyy-MM-dd"));
    for (const char* c : {"收入", "支出"})
        grid->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("\"￥\"#,##0.00"));
}

FrmRtj::FrmRtj(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmRtj>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->DT1->setDate(clock::today().addDays(-150));
    ui->DT2->setDate(clock::today());

    Adodc1 = listSource(this, session.db, QStringLiteral("现金日记账"));
    ui->DataGrid1->setSource(Adodc1);
    showCashColumns(ui->DataGrid1);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) { details(row); });
    connect(ui->CmdCont, &QPushButton::clicked, this, &FrmRtj::count);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The first listing takes neither the keyword nor the dates set above; those count only from
    // the first count() on, and no sums run until then.
    Adodc1->openLater(cash::everything());
    WheelPaging::install(this);
}

FrmRtj::~FrmRtj() = default;

void FrmRtj::count()
{
    // While a run goes on, the button cancels it.
    if (ui->Totals->isRunning()) {
        // Only the sums are stopped; the list keeps the selection already asked for.
        ui->Totals->cancel();
        ui->CmdCont->setText(CountCaption);
        return;
    }
    const ListQuery selection = cash::byKeyword(Adodc1->db(), ui->TxtName->text(), ui->DT1->date(), ui->DT2->date());
    // The list and the sums are read off the window's thread.
    Adodc1->openLater(selection);
    // Set before the start, so that the callback has the last word on the caption.
    ui->CmdCont->setText(CancelCaption);
    // The caption follows the panel's state at the time of the call, not the flag passed: a call
    // that comes while a run goes on leaves the cancel caption.
    ui->Totals->start(Adodc1->db(), selection,
                      [this](bool) { ui->CmdCont->setText(ui->Totals->isRunning() ? CancelCaption : CountCaption); });
}

QWidget* FrmRtj::details(int row)
{
    return FrmZmxq::openForRow(this, session_, Adodc1, row);
}
