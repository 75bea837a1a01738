#include "staff/FrmWorkerCount.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/Numbers.h"
#include "core/Workstation.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/DataEnvironment.h"
#include "shell/MainWindow.h"
#include "staff/StaffPickers.h"
#include "ui_FrmWorkerCount.h"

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
// The summary rows of one run.
ListQuery summaryList(const QString& run)
{
    return ListQuery::from(QStringLiteral("工时汇总"))
        .where(QStringLiteral("工作站 = ?"), {run})
        .orderBy({QStringLiteral("id")});
}

}  // namespace

FrmWorkerCount::FrmWorkerCount(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmWorkerCount>()), session_(session), run_(AttendanceStore::newRun())
{
    // Each opening starts with no summary rows of its own (a run of its
    // own); other windows' rows stay, on this workstation or any other.
    ui->setupUi(this);
    // The run's rows stay while the window is open, however long.
    auto* renewal = new QTimer(this);
    connect(renewal, &QTimer::timeout, this, &FrmWorkerCount::renewRun);
    renewal->start(workstation::RenewEveryMs);
    months = new MonthChooser(ui->LabYear, ui->Comb1, this);
    lookup_ = new StaffLookup(ui->TxtName, session_);
    // The list takes the room the summary panel leaves.
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 1);

    Adodc1 = listSource(this, session_.db, QStringLiteral("工时记录"));
    Adodc2 = listSource(this, session_.db, QStringLiteral("工时汇总"));
    ui->DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("月份"), QStringLiteral("日期"),
                                    QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("上午工时"),
                                    QStringLiteral("下午工时"), QStringLiteral("中午加班"), QStringLiteral("晚上加班"),
                                    QStringLiteral("备注")});
    // 1 half a day present, 0 absent, empty: entered in hours.
    for (const char* half : {"上午", "下午"})
        ui->DataGrid1->column(QString::fromUtf8(half)).displayFormat(QStringLiteral("map:1=半天;0=NO"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid2->setShownColumns({QStringLiteral("姓名"), QStringLiteral("月份"), QStringLiteral("月度汇总")});
    ui->DataGrid2->setSource(Adodc2);
    // A summary sentence wraps within its cell rather than being cut.
    ui->DataGrid2->setWordWrap(true);
    ui->DataGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->DataGrid2->hide();
    ui->LabCount->setFont(ui::font(QStringLiteral("宋体"), 14));
    // The detail list opens empty, with its headings.
    Adodc1->open(ListQuery::from(QStringLiteral("工时记录")).where(QStringLiteral("1 = 0")));
    openSummaryList();
    connect(Adodc2, &RecordSource::currentChanged, this, &FrmWorkerCount::summaryRowChanged);
    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmWorkerCount::find);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmWorkerCount::print);
    for (QWidget* w : {static_cast<QWidget*>(ui->CmdFind), static_cast<QWidget*>(ui->DataGrid2->viewport()),
                       static_cast<QWidget*>(ui->LabCount->viewport()), ui->topBar}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    WheelPaging::install(this);
}

FrmWorkerCount::~FrmWorkerCount()
{
    // The window's rows go with it; left behind (the database unreachable),
    // they go a day after their last renewal.
    try {
        AttendanceStore(session_.db).clearSummaries(run_);
    } catch (const DbError&) {
    }
}

void FrmWorkerCount::renewRun() const
{
    try {
        AttendanceStore(session_.db).renewRun(run_);
    } catch (const DbError&) {
        // Tried again at the next renewal; the rows stay fresh for a day.
    }
}

bool FrmWorkerCount::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == ui->CmdFind || watched == ui->DataGrid2->viewport())
            SetStatusHint(this, FindHint);
        else if (watched == ui->LabCount->viewport())
            SetStatusHint(this, SummaryHint);
        // A move over a child of the bar ("查 询" ignores it) comes on to the
        // bar as well: only the bar's own surface empties the hint.
        else if (watched == ui->topBar &&
                 !ui->topBar->childAt(static_cast<QSinglePointEvent*>(event)->position().toPoint()))
            SetStatusHint(this, {});
    }
    return QWidget::eventFilter(watched, event);
}

void FrmWorkerCount::openSummaryList() { Adodc2->open(summaryList(run_)); }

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
    if (!ui->TxtName->text().isEmpty())
        findOne();
    else
        findAll();
}

void FrmWorkerCount::findOne()
{
    summaryShown_ = false;
    ui->DataGrid1->show();
    ui->DataGrid2->hide();
    MonthKey = months->monthKey();
    if (!lookup_->settleOnFirst(this))
        return;
    const QString name = ui->TxtName->text().trimmed();
    Adodc1->open(detailList(name, MonthKey));
    shownName_ = name;
    shownMonth_ = MonthKey;
    shownRows_ = !Adodc1->isEmpty();
    if (shownRows_) {
        JiSuan(name);
    } else {
        ui->LabName->setText(QStringLiteral("员工：") + ui->TxtName->text());
        ui->LabYf->setText(monthLine());
        ui->LabCount->setPlainText(QStringLiteral("查不到相关工作记录！"));
    }
}

void FrmWorkerCount::JiSuan(const QString& name)
{
    const auto t = cc::ui::attempt(
        this, [&] { return AttendanceStore(session_.db).totals(name, MonthKey); }, QStringLiteral("错误"));
    if (!t)
        return;
    WorkDays = num::show(t->workDays());
    ui->LabName->setText(QStringLiteral("员工：") + name);
    ui->LabYf->setText(monthLine());
    ui->LabCount->setPlainText(AttendanceStore::monthSummary(MonthKey, *t));
}

void FrmWorkerCount::findAll()
{
    summaryShown_ = true;
    ui->DataGrid1->hide();
    ui->DataGrid2->show();
    MonthKey = months->monthKey();
    AttendanceStore::RunResult r;
    const Outcome run =
        Outcome::of([&] { r = AttendanceStore(session_.db).runAll(MonthKey, run_); });
    if (!run.done()) {
        // Nothing of the month was stored: the list is read again before the failure is told.
        openSummaryList();
        cc::ui::show(this, run, QStringLiteral("错误"));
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
        ui->LabName->setText(QStringLiteral("员工：") + r.lastName);
        ui->LabYf->setText(monthLine());
        ui->LabCount->setPlainText(AttendanceStore::monthSummary(MonthKey, t));
    }
}

void FrmWorkerCount::summaryRowChanged()
{
    if (Adodc2->atEnd() || Adodc2->currentRow() < 0)
        return;
    ui->LabName->setText(QStringLiteral("员工：") + Adodc2->value(QStringLiteral("姓名")).toString());
    ui->LabYf->setText(Adodc2->value(QStringLiteral("月份")).toString() + QStringLiteral("工作资料如下："));
    ui->LabCount->setPlainText(Adodc2->value(QStringLiteral("月度汇总")).toString());
}

void FrmWorkerCount::print()
{
    DataEnvironment& de = Data1();
    if (summaryShown_) {
        de.setCommandText(QStringLiteral("CmdWorkHZ"),
                          QStringLiteral("SELECT 姓名, 月份, 月度汇总 FROM 工时汇总 WHERE 工作站 = ? ORDER BY id"));
        de.showReport(this, QStringLiteral("DWorkCount"), {run_});
        return;
    }
    // The rows the list shows, and a footer computed from those rows.
    QVariantMap fields{{QStringLiteral("LabSW"), QStringLiteral("0")},
                       {QStringLiteral("LabXw"), QStringLiteral("0")},
                       {QStringLiteral("LabZj"), QStringLiteral("总结：")}};
    if (shownRows_) {
        const auto a = cc::ui::attempt(
            this, [&] { return AttendanceStore(session_.db).monthTotals(shownName_, shownMonth_); },
            QStringLiteral("错误"));
        if (!a)
            return;
        fields[QStringLiteral("LabSW")] = num::show(a->totals.amHalfDays / 2);
        fields[QStringLiteral("LabXw")] = num::show(a->totals.pmHalfDays / 2);
        fields[QStringLiteral("LabZj")] = QStringLiteral("总结：") + a->monthSummary;
    }
    de.setCommandText(QStringLiteral("CmdWorkJl"),
                      QStringLiteral("SELECT * FROM 工时记录 WHERE 月份 = ? AND 姓名 = ? ORDER BY 日期"));
    de.showReport(this, QStringLiteral("DWorker"), {shownMonth_, shownName_}, fields);
}
