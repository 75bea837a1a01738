#include "vouchers/FrmXjzd.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/FrmRpt.h"
#include "shell/DataEnvironment.h"

using namespace cc;

FrmXjzd::FrmXjzd(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmXjzd"));
    setWindowTitle(QStringLiteral("现金日记帐查询"));
    setAttribute(Qt::WA_DeleteOnClose);

    DataGrid1Source = listSource(this, session.db, QStringLiteral("现金日记账"));
    DataGrid1 = listGrid(this, DataGrid1Source);
    DataGrid1->setShownColumns({QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("摘要"),
                                QStringLiteral("材料费"), QStringLiteral("加工费"), QStringLiteral("员工工资"),
                                QStringLiteral("税金"), QStringLiteral("管理费用"), QStringLiteral("易耗品"),
                                QStringLiteral("今日支出"), QStringLiteral("余额")});
    DataGrid1->column(QStringLiteral("日期")).displayFormat(QStringLiteral("yyyy-M-d"));
    for (const char* c : {"收入", "材料费", "加工费", "员工工资", "税金", "管理费用", "易耗品", "今日支出", "余额"})
        DataGrid1->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("\"￥\"#,##0.00"));

    auto* frame = new QGroupBox(QStringLiteral("查 询："), this);
    ui::place(frame, 120, 60, 15000, 800);
    auto* l = new QLabel(QStringLiteral("日    期："), frame);
    ui::place(l, 120, 340, 900, 270);
    TxtRq = new QLineEdit(frame);
    TxtRq2 = new QLineEdit(frame);
    TxtRq->setObjectName(QStringLiteral("TxtRq"));
    TxtRq2->setObjectName(QStringLiteral("TxtRq2"));
    for (QLineEdit* t : {TxtRq, TxtRq2}) {
        t->setReadOnly(true);
        t->installEventFilter(this);
    }
    ui::place(TxtRq, 1000, 300, 1500, 300);
    auto* tilde = new QLabel(QStringLiteral("~"), frame);
    ui::place(tilde, 2550, 340, 200, 270);
    ui::place(TxtRq2, 2800, 300, 1500, 300);
    Check1 = new QCheckBox(QStringLiteral("查询所有详单[&A]"), frame);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::place(Check1, 4500, 300, 2000, 300);
    connect(Check1, &QCheckBox::toggled, this, [this, l, tilde](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{TxtRq, TxtRq2, l, tilde})
            w->setEnabled(!on);
    });
    CmdSelect = new QPushButton(QStringLiteral("查  询[&F]"), frame);
    CmdPrint = new QPushButton(QStringLiteral("生成报表[&P]"), frame);
    CmdExcel = new QPushButton(QStringLiteral("导出Excel表[&E]"), frame);  // no action
    CmdClose = new QPushButton(QStringLiteral("关 闭[&C]"), frame);
    int left = 6700;
    for (auto [b, name] : {std::pair{CmdSelect, "CmdSelect"}, std::pair{CmdPrint, "CmdPrint"},
                           std::pair{CmdExcel, "CmdExcel"}, std::pair{CmdClose, "CmdClose"}}) {
        b->setObjectName(QString::fromLatin1(name));
        ui::place(b, left, 250, 1800, 400);
        left += 1950;
    }
    CmdPrint->setEnabled(false);
    CmdExcel->setEnabled(false);
    connect(CmdSelect, &QPushButton::clicked, this, &FrmXjzd::select);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmXjzd::print);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

    MonthView1 = new MonthView(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->hide();
    connect(MonthView1, &MonthView::picked, this,
            [this](const QDate& d) { (Rq ? TxtRq : TxtRq2)->setText(MonthView::dateText(d)); });

    ui::place(DataGrid1, 120, 950, 15000, 7000);
    // The list reads the journal itself; the print table is filled only
    // when this workstation prints.
    DataGrid1Source->openLater(cash::journalOf(cash::Period::everything()));
    resize(ui::px(15400), ui::px(8200));
    WheelPaging::install(this);
}

cash::Period FrmXjzd::period() const
{
    const QDate a = MonthView::fromText(TxtRq->text()), b = MonthView::fromText(TxtRq2->text());
    if (Check1->isChecked() || (!a.isValid() && !b.isValid()))
        return cash::Period::everything();
    if (a.isValid() && b.isValid())
        return cash::Period::range(a, b);
    return cash::Period::day(a.isValid() ? a : b);
}

void FrmXjzd::select()
{
    listed_ = period();
    CmdPrint->setEnabled(false);
    CmdExcel->setEnabled(false);
    // Read off the window's thread; the print buttons follow the rows listed.
    DataGrid1Source->openLater(cash::journalOf(listed_), [this] {
        const bool rows = !DataGrid1Source->isEmpty();
        CmdPrint->setEnabled(rows);
        CmdExcel->setEnabled(rows);
    });
}

QString FrmXjzd::balanceText(num::Money balance)
{
    return QStringLiteral("￥") + QString::number(balance.toDouble(), 'f', 2);
}

FrmRpt* FrmXjzd::print()
{
    // The listed rows become this print run's rows of 帐单, which the
    // report prints, whatever other workstations or programs print
    // meanwhile; the balance as it stands now.
    const Db db = DataGrid1Source->db();
    const QString run = CashJournalStore::newPrintRun();
    num::Money balance;
    try {
        const CashJournalStore store(db);
        store.fillPrintTable(listed_, run, printRun_);
        printRun_ = run;
        balance = store.balance();
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return nullptr;
    }
    Data1().setCommandText(QStringLiteral("CmdRjz"), CashJournalStore::printRowsSql());
    return Data1().showReport(this, QStringLiteral("DXjjzd"), {run}, {{QStringLiteral("LabYe"), balanceText(balance)}});
}

bool FrmXjzd::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == TxtRq || watched == TxtRq2) && event->type() == QEvent::MouseButtonPress) {
        Rq = watched == TxtRq;
        auto* box = static_cast<QWidget*>(watched);
        MonthView1->showAt(box->mapTo(this, QPoint(0, box->height())));
    }
    return QWidget::eventFilter(watched, event);
}
