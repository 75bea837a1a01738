#include "vouchers/FrmRtj.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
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

using namespace cc;

const QString FrmRtj::CountCaption = QStringLiteral(" 统 计");
const QString FrmRtj::CancelCaption = QStringLiteral(" 取 消");

void showCashColumns(DataGrid* grid)
{
    grid->setShownColumns({QStringLiteral("日期"), QStringLiteral("凭证号"), QStringLiteral("摘要"), QStringLiteral("收入"),
                           QStringLiteral("支出"), QStringLiteral("材料费"), QStringLiteral("加工费"),
                           QStringLiteral("员工工资"), QStringLiteral("税金"), QStringLiteral("管理费用"),
                           QStringLiteral("易耗品"), QStringLiteral("其它"), QStringLiteral("id")});
    grid->column(QStringLiteral("日期")).displayFormat(QStringLiteral("yyyy-MM-dd"));
    for (const char* c : {"收入", "支出"})
        grid->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("\"￥\"#,##0.00"));
}

FrmRtj::FrmRtj(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmRtj"));
    setWindowTitle(QStringLiteral("现金账目明细统计"));
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, QStringLiteral("现金日记账"));
    DataGrid1 = listGrid(this, Adodc1);
    DataGrid1->setToolTip(QStringLiteral("双击项目显示“账目详情”！"));
    showCashColumns(DataGrid1);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) { details(row); });

    Totals = new CashTotalsPanel(QStringLiteral("收入累计："), this);
    auto* query = new QGroupBox(QStringLiteral("查 询："), this);
    query->setObjectName(QStringLiteral("FrameQuery"));
    auto* l = new QLabel(QStringLiteral("姓名："), query);
    ui::place(l, 120, 340, 700, 270);
    TxtName = new QLineEdit(query);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    ui::place(TxtName, 800, 300, 2000, 300);
    l = new QLabel(QStringLiteral("日    期："), query);
    ui::place(l, 120, 740, 900, 270);
    DT1 = new QDateEdit(clock::today().addDays(-150), query);
    DT2 = new QDateEdit(clock::today(), query);
    DT1->setObjectName(QStringLiteral("DT1"));
    DT2->setObjectName(QStringLiteral("DT2"));
    for (QDateEdit* d : {DT1, DT2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ui::place(DT1, 1000, 700, 1500, 300);
    l = new QLabel(QStringLiteral("~"), query);
    ui::place(l, 2550, 740, 200, 270);
    ui::place(DT2, 2800, 700, 1500, 300);
    CmdCont = new QPushButton(CountCaption, query);
    CmdPrint = new QPushButton(QStringLiteral(" 打 印"), query);  // no action
    CmdExit = new QPushButton(QStringLiteral(" 关 闭"), query);
    int left = 120;
    for (auto [b, name] : {std::pair{CmdCont, "CmdCont"}, std::pair{CmdPrint, "CmdPrint"}, std::pair{CmdExit, "CmdExit"}}) {
        b->setObjectName(QString::fromLatin1(name));
        ui::place(b, left, 1150, 1300, 380);
        left += 1450;
    }
    ui::place(query, 0, 0, 4500, 1700);
    connect(CmdCont, &QPushButton::clicked, this, &FrmRtj::count);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc1->openLater(cash::everything());
    resize(ui::px(16500), ui::px(9000));
    WheelPaging::install(this);
}

void FrmRtj::count()
{
    // While a run goes on, the button cancels it.
    if (Totals->isRunning()) {
        Totals->cancel();
        CmdCont->setText(CountCaption);
        return;
    }
    const ListQuery selection = cash::byKeyword(Adodc1->db(), TxtName->text(), DT1->date(), DT2->date());
    // The list and the sums are read off the window's thread.
    Adodc1->openLater(selection);
    CmdCont->setText(CancelCaption);
    Totals->start(Adodc1->db(), selection, [this](bool) { CmdCont->setText(Totals->isRunning() ? CancelCaption : CountCaption); });
}

QWidget* FrmRtj::details(int row)
{
    if (row < 0 || Adodc1->isEmpty())
        return nullptr;
    Session s = session_;
    s.db = Adodc1->db();
    return FrmZmxq::openFor(this, s, Adodc1->value(row, QStringLiteral("凭证号")).toString());
}

void FrmRtj::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list above, the results and the query controls in a strip below.
    const int strip = ui::px(1950);
    const int w = std::max(0, width() - ui::px(200));
    DataGrid1->setGeometry(0, 0, w, std::max(0, height() - strip - ui::px(500)));
    const int top = DataGrid1->height() + ui::px(100);
    Totals->move(0, top);
    if (QWidget* q = findChild<QGroupBox*>(QStringLiteral("FrameQuery")))
        q->move(Totals->width() + ui::px(100), top);
}
