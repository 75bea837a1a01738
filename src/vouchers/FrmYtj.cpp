#include "vouchers/FrmYtj.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "vouchers/CashJournalStore.h"
#include "vouchers/CashTotalsPanel.h"
#include "vouchers/FrmRtj.h"
#include "ui_FrmYtj.h"

using namespace cc;

CashPeriodWindow::CashPeriodWindow(const Session& session, bool yearly, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmYtj>()), yearly_(yearly)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // One form for both windows: the yearly one hides the month.
    ui->setupUi(this);
    DataGrid1 = ui->DataGrid1;
    ComNf = ui->ComNf;
    ComYf = ui->ComYf;
    CmdCont = ui->CmdCont;
    CmdPrint = ui->CmdPrint;  // no action
    CmdExit = ui->CmdExit;
    Totals = ui->Totals;
    Totals->setIncomeCaption(QStringLiteral("本月收入累计："));

    Adodc1 = listSource(this, session.db, QStringLiteral("现金日记账"));
    DataGrid1->setSource(Adodc1);
    showCashColumns(DataGrid1);

    for (int y = 2000; y <= clock::today().year(); ++y)
        ComNf->addItem(QString::number(y));
    ComNf->setCurrentIndex(ComNf->count() - 1);
    for (int m = 1; m <= 12; ++m)
        ComYf->addItem(QString::number(m));
    ComYf->setCurrentIndex(-1);
    ui->LabYf->setVisible(!yearly);
    ComYf->setVisible(!yearly);
    connect(CmdCont, &QPushButton::clicked, this, &CashPeriodWindow::count);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc1->open(cash::everything());
    resize(cc::ui::px(16500), cc::ui::px(9000));
}

CashPeriodWindow::~CashPeriodWindow() = default;

void CashPeriodWindow::count()
{
    QComboBox* choice = yearly_ ? ComNf : ComYf;
    if (choice->currentIndex() < 0 || ComNf->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请选择预统计月份！"), msg::Icon::Exclamation);
        choice->setFocus();
        return;
    }
    const int year = ComNf->currentText().toInt();
    const ListQuery selection = yearly_ ? cash::byYear(year) : cash::byMonth(year, ComYf->currentText().toInt());
    Adodc1->open(selection);
    CmdCont->setEnabled(false);
    Totals->run(Adodc1->db(), selection);
    CmdCont->setEnabled(true);
}

void CashPeriodWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        count();
        return;
    }
    QWidget::keyPressEvent(event);
}

FrmYtj::FrmYtj(const Session& session, QWidget* parent) : CashPeriodWindow(session, false, parent)
{
    setObjectName(QStringLiteral("FrmYtj"));
    setWindowTitle(QStringLiteral("现金账月明细统计"));
}

FrmNtj::FrmNtj(const Session& session, QWidget* parent) : CashPeriodWindow(session, true, parent)
{
    setObjectName(QStringLiteral("FrmNtj"));
    setWindowTitle(QStringLiteral("现金账目年明细统计"));
}
