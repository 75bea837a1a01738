#include "vouchers/FrmXjzd.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

#include "core/Workstation.h"

#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmXjzd.h"
#include "datacontrols/WheelPaging.h"
#include "reports/FrmRpt.h"
#include "core/BackgroundRead.h"
#include "core/Outcome.h"
#include "core/ResultSet.h"
#include "reports/Report.h"

using namespace cc;

FrmXjzd::FrmXjzd(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmXjzd>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    DataGrid1Source = listSource(this, session.db, QStringLiteral("现金日记账"));
    ui->DataGrid1->setSource(DataGrid1Source);
    ui->DataGrid1->setShownColumns({QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("摘要"),
                                    QStringLiteral("材料费"), QStringLiteral("加工费"), QStringLiteral("员工工资"),
                                    QStringLiteral("税金"), QStringLiteral("管理费用"), QStringLiteral("易耗品"),
                                    QStringLiteral("今日支出"), QStringLiteral("余额")});
    ui->DataGrid1->column(QStringLiteral("日期")).displayFormat(QStringLiteral("yyyy-M-d"));
    for (const char* c : {"收入", "材料费", "加工费", "员工工资", "税金", "管理费用", "易耗品", "今日支出", "余额"})
        ui->DataGrid1->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("\"￥\"#,##0.00"));

    for (QLineEdit* t : {ui->TxtRq, ui->TxtRq2})
        t->installEventFilter(this);
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->TxtRq, ui->TxtRq2, ui->LabRq, ui->LabTo})
            w->setEnabled(!on);
    });
    connect(ui->CmdSelect, &QPushButton::clicked, this, &FrmXjzd::select);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmXjzd::print);
    connect(ui->CmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The calendar opens over the window below the date box clicked, as a pop-up of its own.
    calendar_ = new MonthView(this);  // "MonthView1", hidden until asked for
    connect(calendar_, &MonthView::picked, this,
            [this](const QDate& d) { (Rq ? ui->TxtRq : ui->TxtRq2)->setText(MonthView::dateText(d)); });

    // The list reads the journal itself; the print table is filled only
    // when this workstation prints.
    DataGrid1Source->openLater(cash::journalOf(cash::Period::everything()));
    WheelPaging::install(this);

    // The rows of this window's print run stay while it is open, however
    // long: the run is renewed by the database's clock now and then.
    auto* renewal = new QTimer(this);
    connect(renewal, &QTimer::timeout, this, &FrmXjzd::renewPrintRun);
    renewal->start(workstation::RenewEveryMs);
}

void FrmXjzd::renewPrintRun() const
{
    if (printRun_.isEmpty())
        return;
    // A renewal that fails is tried again at the next one; the run stays
    // fresh for a day.
    try {
        CashJournalStore(DataGrid1Source->db()).renewPrintRun(printRun_);
    } catch (const DbError&) {
    }
}

FrmXjzd::~FrmXjzd() = default;

cash::Period FrmXjzd::period() const
{
    const QDate a = MonthView::fromText(ui->TxtRq->text()), b = MonthView::fromText(ui->TxtRq2->text());
    if (ui->Check1->isChecked() || (!a.isValid() && !b.isValid()))
        return cash::Period::everything();
    if (a.isValid() && b.isValid())
        return cash::Period::range(a, b);
    return cash::Period::day(a.isValid() ? a : b);
}

void FrmXjzd::select()
{
    listed_ = period();
    ui->CmdPrint->setEnabled(false);
    ui->CmdExcel->setEnabled(false);
    // Read off the window's thread; the print buttons follow the rows listed.
    DataGrid1Source->openLater(cash::journalOf(listed_), [this] {
        const bool rows = !DataGrid1Source->isEmpty();
        ui->CmdPrint->setEnabled(rows);
        ui->CmdExcel->setEnabled(rows);
    });
}

QString FrmXjzd::balanceText(num::Money balance)
{
    return num::format(balance, QStringLiteral("\"￥\"0.00"));
}

namespace {
const QString PrintCaption = QStringLiteral("生成报表[&P]");
const QString CancelCaption = QStringLiteral(" 取 消");
}  // namespace

FrmRpt* FrmXjzd::preview() const { return preview_.data(); }

void FrmXjzd::print()
{
    if (printing_) {
        printCancelled_->store(true);
        return;
    }
    // The listed rows become this print run's rows of 帐单, which the
    // report prints, whatever other workstations or programs print
    // meanwhile; the balance as it stands now. The copy and the read run on
    // a connection of their own.
    const Db db = DataGrid1Source->db();
    const QString run = CashJournalStore::newPrintRun();
    const QString replaced = printRun_;
    const cash::Period period = listed_;
    printRun_ = run;  // the run replaced is deleted as the copy begins
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    printCancelled_ = cancelled;
    printing_ = true;
    ui->CmdPrint->setText(CancelCaption);
    ui->PBarPrint->setRange(0, 0);
    ui->PBarPrint->show();

    struct Printed {
        Outcome outcome;
        int copied = 0;
        num::Money balance;
        ResultSet rows;
    };
    auto out = std::make_shared<Printed>();
    QPointer<QObject> me = this;
    BackgroundRead::run(
        db, this,
        [out, me, run, replaced, period, cancelled](const Db& conn) {
            // Nothing may escape the worker's thread.
            try {
                out->outcome = Outcome::of([&] {
                    const CashJournalStore store(conn);
                    out->copied = store.fillPrintTable(
                        period, run, replaced,
                        [me](qint64 done, qint64 parts) {
                            BackgroundRead::post(me, [me, done, parts] {
                                auto* w = static_cast<FrmXjzd*>(me.data());
                                w->ui->PBarPrint->setRange(0, int(parts));
                                w->ui->PBarPrint->setValue(int(done));
                            });
                        },
                        [cancelled] { return cancelled->load(); });
                    if (out->copied < 0)
                        return;
                    out->balance = store.balance();
                    QSqlQuery q = conn.query(CashJournalStore::printRowsSql(), {run});
                    out->rows = ResultSet::fromQuery(q);
                });
            } catch (const std::exception& e) {
                out->outcome = Outcome(DbError(QString::fromUtf8(e.what())));
            }
        },
        [this, out] {
            printing_ = false;
            ui->CmdPrint->setText(PrintCaption);
            ui->PBarPrint->hide();
            if (!cc::ui::show(this, out->outcome) || out->copied < 0)
                return;
            const report::BuiltIn* rpt = report::builtInReport(QStringLiteral("DXjjzd"));
            if (!rpt)
                return;
            preview_ = FrmRpt::showBuiltIn(this, *rpt, out->rows, {{QStringLiteral("LabYe"), balanceText(out->balance)}}, {});
        });
}

bool FrmXjzd::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->TxtRq || watched == ui->TxtRq2) && event->type() == QEvent::MouseButtonPress) {
        Rq = watched == ui->TxtRq;
        auto* box = static_cast<QWidget*>(watched);
        calendar_->showAt(box->mapTo(this, QPoint(0, box->height())));
    }
    return QWidget::eventFilter(watched, event);
}
