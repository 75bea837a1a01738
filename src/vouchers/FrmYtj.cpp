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

using namespace cc;

CashPeriodWindow::CashPeriodWindow(const Session& session, bool yearly, QWidget* parent)
    : QWidget(parent), yearly_(yearly)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Adodc1 = listSource(this, session.db, QStringLiteral("现金日记账"));
    DataGrid1 = listGrid(this, Adodc1);
    showCashColumns(DataGrid1);

    Totals = new CashTotalsPanel(QStringLiteral("本月收入累计："), this);
    auto* frame = new QGroupBox(QStringLiteral("操  作："), this);
    frame->setObjectName(QStringLiteral("FrameOp"));
    ComNf = new QComboBox(frame);
    ComNf->setObjectName(QStringLiteral("ComNf"));
    for (int y = 2000; y <= clock::today().year(); ++y)
        ComNf->addItem(QString::number(y));
    ComNf->setCurrentIndex(ComNf->count() - 1);
    ComYf = new QComboBox(frame);
    ComYf->setObjectName(QStringLiteral("ComYf"));
    for (int m = 1; m <= 12; ++m)
        ComYf->addItem(QString::number(m));
    ComYf->setCurrentIndex(-1);
    auto* ly = new QLabel(QStringLiteral("请选择年份："), frame);
    auto* lm = new QLabel(QStringLiteral("请选择月份："), frame);
    ui::place(ly, 120, 340, 1200, 270);
    ui::place(ComNf, 1300, 300, 1000, 300);
    ui::place(lm, 2450, 340, 1200, 270);
    ui::place(ComYf, 3650, 300, 800, 300);
    lm->setVisible(!yearly);
    ComYf->setVisible(!yearly);
    CmdCont = new QPushButton(QStringLiteral("统  计[&C]"), frame);
    CmdPrint = new QPushButton(QStringLiteral("报表打印[&P]"), frame);  // no action
    CmdExit = new QPushButton(QStringLiteral("退  出[&E]"), frame);
    int left = 120;
    for (auto [b, name] : {std::pair{CmdCont, "CmdCont"}, std::pair{CmdPrint, "CmdPrint"}, std::pair{CmdExit, "CmdExit"}}) {
        b->setObjectName(QString::fromLatin1(name));
        ui::place(b, left, 1000, 1400, 380);
        left += 1500;
    }
    CmdCont->setDefault(true);
    ui::place(frame, 0, 0, 4700, 1700);
    connect(CmdCont, &QPushButton::clicked, this, &CashPeriodWindow::count);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc1->open(cash::everything());
    resize(ui::px(16500), ui::px(9000));
}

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

void CashPeriodWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int strip = ui::px(1950);
    DataGrid1->setGeometry(0, 0, std::max(0, width() - ui::px(200)), std::max(0, height() - strip - ui::px(500)));
    const int top = DataGrid1->height() + ui::px(100);
    Totals->move(0, top);
    if (QWidget* f = findChild<QGroupBox*>(QStringLiteral("FrameOp")))
        f->move(Totals->width() + ui::px(100), top);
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
