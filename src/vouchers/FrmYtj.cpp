/*
 * Sums the cash journal by month or by year with one base window; the two derived windows only
 * pass the yearly flag and set their name and title. The flag decides whether the month boxes
 * show, which choice must be made and which query is built. count() opens the list and then runs
 * the totals on that same query.
 */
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
    ui->Totals->setIncomeCaption(QStringLiteral("本月收入累计："));

    Adodc1 = listSource(this, session.db, QStringLiteral("现金日记账"));
    ui->DataGrid1->setSource(Adodc1);
    showCashColumns(ui->DataGrid1);

    for (int y = 2000; y <= clock::today().year(); ++y)
        ui->ComNf->addItem(QString::number(y));
    // The last entry is the current year: in 2024 the box holds 25 years and index 24 is chosen.
    ui->ComNf->setCurrentIndex(ui->ComNf->count() - 1);
    for (int m = 1; m <= 12; ++m)
        ui->ComYf->addItem(QString::number(m));
    // Qt selects the first item added to an empty box, so the choice is cleared here; the monthly
    // window then refuses to count until a month is picked.
    ui->ComYf->setCurrentIndex(-1);
    ui->LabYf->setVisible(!yearly);
    ui->ComYf->setVisible(!yearly);
    connect(ui->CmdCont, &QPushButton::clicked, this, &CashPeriodWindow::count);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc1->open(cash::everything());
}

CashPeriodWindow::~CashPeriodWindow() = default;

void CashPeriodWindow::count()
{
    // The box that must be chosen and gets the focus back. In the yearly window both tests below
    // look at the year, so the hidden month, still at -1, does not block the count.
    QComboBox* choice = yearly_ ? ui->ComNf : ui->ComYf;
    if (choice->currentIndex() < 0 || ui->ComNf->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请选择预统计月份！"), msg::Icon::Exclamation);
        choice->setFocus();
        return;
    }
    const int year = ui->ComNf->currentText().toInt();
    // Year 2024 with month 3 gives byMonth(2024, 3); the yearly window gives byYear(2024).
    const ListQuery selection = yearly_ ? cash::byYear(year) : cash::byMonth(year, ui->ComYf->currentText().toInt());
    Adodc1->open(selection);
    ui->CmdCont->setEnabled(false);
    ui->Totals->run(Adodc1->db(), selection);
    ui->CmdCont->setEnabled(true);
}

// Gets the keys that the focused child leaves unhandled, as Qt passes them up to the parent.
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

// Name and title are set after the base constructor has set up the shared form, so they prevail
// over the form's own.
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
