#include "staff/FrmWorkerCount.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/DataEnvironment.h"
#include "shell/MainWindow.h"
#include "staff/StaffPickers.h"

using namespace cc;
using namespace cc::staff;

const QString FrmWorkerCount::FindHint =
    QStringLiteral("单个员工详细资料查询请在“姓名”处录入想要查询员工的首位字母，然后点击查询！");
const QString FrmWorkerCount::SummaryHint = QStringLiteral("此处显示单个员工工作详细汇总信息。");

namespace {
// One employee's month, day by day.
ListQuery detailList(const QString& name, const QString& month)
{
    return ListQuery::from(QStringLiteral("工时记录"))
        .where(QStringLiteral("姓名 = ? AND 月份 = ?"), {name, month})
        .orderBy({QStringLiteral("日期")});
}
// This workstation's summary rows.
ListQuery summaryList()
{
    return ListQuery::from(QStringLiteral("工时汇总"))
        .where(QStringLiteral("工作站 = ?"), {AttendanceStore::thisWorkstation()})
        .orderBy({QStringLiteral("id")});
}

}  // namespace

FrmWorkerCount::FrmWorkerCount(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmWorkerCount"));
    setWindowTitle(QStringLiteral("员工考勤汇总"));
    resize(ui::px(15000), ui::px(9600));

    // This workstation's summary rows of an earlier opening go; other
    // workstations' rows stay.
    try {
        AttendanceStore(session_.db).clearSummaries(AttendanceStore::thisWorkstation());
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
    }

    const StaffMonthBar top = buildStaffMonthBar(this);
    topBar_ = top.bar;
    TxtName = top.TxtName;
    TxtName->setToolTip(QStringLiteral("此处录入想要查询员工的首位字母。"));
    months = top.months;
    CmdFind = top.CmdFind;
    CmdPrint = new QPushButton(QStringLiteral("汇总表打印"), topBar_);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    ui::place(CmdPrint, 7000, 60, 1500, 420);
    lookup_ = new StaffLookup(TxtName, session_);

    Adodc1 = listSource(this, session_.db, QStringLiteral("工时记录"));
    Adodc2 = listSource(this, session_.db, QStringLiteral("工时汇总"));

    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("月份"), QStringLiteral("日期"),
                                QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("上午工时"),
                                QStringLiteral("下午工时"), QStringLiteral("中午加班"), QStringLiteral("晚上加班"),
                                QStringLiteral("备注")});
    // 1 half a day present, 0 absent, empty: entered in hours.
    for (const char* half : {"上午", "下午"})
        DataGrid1->column(QString::fromUtf8(half)).displayFormat(QStringLiteral("map:1=半天;0=NO"));
    DataGrid1->setSource(Adodc1);
    ui::place(DataGrid1, 75, 720, 10200, 8400);
    DataGrid2 = new DataGrid(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setShownColumns({QStringLiteral("姓名"), QStringLiteral("月份"), QStringLiteral("月度汇总")});
    DataGrid2->column(QStringLiteral("月度汇总")).width(6600);
    DataGrid2->setSource(Adodc2);
    ui::place(DataGrid2, 75, 720, 10200, 8400);
    DataGrid2->hide();

    LabName = new QLabel(this);
    LabName->setObjectName(QStringLiteral("LabName"));
    ui::place(LabName, 10440, 840, 4300, 360);
    LabYf = new QLabel(this);
    LabYf->setObjectName(QStringLiteral("LabYf"));
    ui::place(LabYf, 10440, 1320, 4300, 360);
    LabCount = new QPlainTextEdit(this);
    LabCount->setObjectName(QStringLiteral("LabCount"));
    LabCount->setReadOnly(true);
    LabCount->setFont(ui::font(QStringLiteral("宋体"), 14));
    ui::place(LabCount, 10440, 1800, 4300, 4200);

    openSummaryList();
    connect(Adodc2, &RecordSource::currentChanged, this, &FrmWorkerCount::summaryRowChanged);
    connect(CmdFind, &QPushButton::clicked, this, &FrmWorkerCount::find);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmWorkerCount::print);
    for (QWidget* w : {static_cast<QWidget*>(CmdFind), static_cast<QWidget*>(DataGrid2->viewport()),
                       static_cast<QWidget*>(LabCount->viewport()), topBar_}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    WheelPaging::install(this);
}

FrmWorkerCount::~FrmWorkerCount() = default;

bool FrmWorkerCount::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == CmdFind || watched == DataGrid2->viewport())
            SetStatusHint(this, FindHint);
        else if (watched == LabCount->viewport())
            SetStatusHint(this, SummaryHint);
        // A move over a child of the bar ("查 询" ignores it) comes on to the
        // bar as well: only the bar's own surface empties the hint.
        else if (watched == topBar_ &&
                 !topBar_->childAt(static_cast<QSinglePointEvent*>(event)->position().toPoint()))
            SetStatusHint(this, {});
    }
    return QWidget::eventFilter(watched, event);
}

void FrmWorkerCount::openSummaryList() { Adodc2->open(summaryList()); }

QString FrmWorkerCount::monthLine() const
{
    return months->LabYear->text() + QStringLiteral("年") + months->Comb1->currentText() + QStringLiteral("月份工作情况：");
}

void FrmWorkerCount::find()
{
    if (!months->monthPicked()) {
        msg::box(this, QStringLiteral("必须选择月份！"));
        months->Comb1->setFocus();
        return;
    }
    if (!TxtName->text().isEmpty())
        findOne();
    else
        findAll();
}

void FrmWorkerCount::findOne()
{
    summaryShown_ = false;
    DataGrid1->show();
    DataGrid2->hide();
    MonthKey = months->monthKey();
    lookup_->settle();
    if (lookup_->isEmpty()) {
        msg::warn(this, QStringLiteral("系统中不存在此姓名，请查证！"));
        return;
    }
    TxtName->setText(lookup_->firstName());
    const QString name = TxtName->text().trimmed();
    Adodc1->open(detailList(name, MonthKey));
    shownName_ = name;
    shownMonth_ = MonthKey;
    shownRows_ = !Adodc1->isEmpty();
    if (shownRows_) {
        JiSuan(name);
    } else {
        LabName->setText(QStringLiteral("员工：") + TxtName->text());
        LabYf->setText(monthLine());
        LabCount->setPlainText(QStringLiteral("查不到相关工作记录！"));
    }
}

void FrmWorkerCount::JiSuan(const QString& name)
{
    AttendanceTotals t;
    try {
        t = AttendanceStore(session_.db).totals(name, MonthKey);
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    WorkDays = num::show(t.workDays());
    LabName->setText(QStringLiteral("员工：") + name);
    LabYf->setText(monthLine());
    LabCount->setPlainText(AttendanceStore::monthSummary(MonthKey, t));
}

void FrmWorkerCount::findAll()
{
    summaryShown_ = true;
    DataGrid1->hide();
    DataGrid2->show();
    MonthKey = months->monthKey();
    AttendanceStore::RunResult r;
    try {
        r = AttendanceStore(session_.db).runAll(MonthKey, AttendanceStore::thisWorkstation());
    } catch (const DbError& e) {
        // Nothing of the month was stored.
        openSummaryList();
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    if (r.kind == AttendanceStore::RunResult::NoStaff)
        return;
    if (r.kind == AttendanceStore::RunResult::AlreadyRun) {
        openSummaryList();
        msg::box(this, QStringLiteral("目前已经对") + MonthKey + QStringLiteral("做过统计，请勿重复操作！"));
        return;
    }
    openSummaryList();
    // The right-hand panel and the totals are left with the last employee computed.
    if (r.lastTotals) {
        const AttendanceTotals& t = *r.lastTotals;
        WorkDays = num::show(t.workDays());
        LabName->setText(QStringLiteral("员工：") + r.lastName);
        LabYf->setText(monthLine());
        LabCount->setPlainText(AttendanceStore::monthSummary(MonthKey, t));
    }
}

void FrmWorkerCount::summaryRowChanged()
{
    if (Adodc2->atEnd() || Adodc2->currentRow() < 0)
        return;
    LabName->setText(QStringLiteral("员工：") + Adodc2->value(QStringLiteral("姓名")).toString());
    LabYf->setText(Adodc2->value(QStringLiteral("月份")).toString() + QStringLiteral("工作资料如下："));
    LabCount->setPlainText(Adodc2->value(QStringLiteral("月度汇总")).toString());
}

void FrmWorkerCount::print()
{
    DataEnvironment& de = Data1();
    if (summaryShown_) {
        de.setCommandText(QStringLiteral("CmdWorkHZ"),
                          QStringLiteral("SELECT 姓名, 月份, 月度汇总 FROM 工时汇总 WHERE 工作站 = ? ORDER BY id"));
        de.showReport(this, QStringLiteral("DWorkCount"), {AttendanceStore::thisWorkstation()});
        return;
    }
    // The rows the list shows, and a footer computed from those rows.
    QVariantMap fields{{QStringLiteral("LabSW"), QStringLiteral("0")},
                       {QStringLiteral("LabXw"), QStringLiteral("0")},
                       {QStringLiteral("LabZj"), QStringLiteral("总结：")}};
    if (shownRows_) {
        AttendTotals a;
        try {
            a = AttendanceStore(session_.db).monthTotals(shownName_, shownMonth_);
        } catch (const DbError& e) {
            msg::critical(this, e.boxText(), QStringLiteral("错误"));
            return;
        }
        fields[QStringLiteral("LabSW")] = num::show(a.totals.amHalfDays / 2);
        fields[QStringLiteral("LabXw")] = num::show(a.totals.pmHalfDays / 2);
        fields[QStringLiteral("LabZj")] = QStringLiteral("总结：") + a.monthSummary;
    }
    de.setCommandText(QStringLiteral("CmdWorkJl"),
                      QStringLiteral("SELECT * FROM 工时记录 WHERE 月份 = ? AND 姓名 = ? ORDER BY 日期"));
    de.showReport(this, QStringLiteral("DWorker"), {shownMonth_, shownName_}, fields);
}
