#include "vouchers/CashTotalsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

#include "core/BackgroundRead.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

using namespace cc;

CashTotalsPanel::CashTotalsPanel(const QString& incomeLabel, QWidget* parent) : QWidget(parent)
{
    auto box = [this](const char* name, QWidget* in, const QString& label, int left, int top) {
        auto* l = new QLabel(label, in);
        ui::place(l, left, top + 40, 1000, 270);
        auto* t = new QLineEdit(in);
        t->setObjectName(QString::fromLatin1(name));
        t->setReadOnly(true);
        ui::place(t, left + 1000, top, 1300, 300);
        ui::labelAfter(t, QStringLiteral("元"));
        return t;
    };
    // The income sum on one line: caption, box, "元".
    auto* income = new QGroupBox(QStringLiteral("收 入："), this);
    ui::place(income, 0, 0, 3600, 1500);
    auto* l = new QLabel(incomeLabel, income);
    ui::place(l, 120, 340, 1300, 270);
    TxtSr = new QLineEdit(income);
    TxtSr->setObjectName(QStringLiteral("TxtSr"));
    TxtSr->setReadOnly(true);
    ui::place(TxtSr, 1420, 300, 1650, 300);
    ui::labelAfter(TxtSr, QStringLiteral("元"));

    auto* out = new QGroupBox(QStringLiteral("支出明细："), this);
    ui::place(out, 3700, 0, 8000, 1500);
    TxtCl = box("TxtCl", out, QStringLiteral("材 料 费："), 120, 300);
    TxtJg = box("TxtJg", out, QStringLiteral("加 工 费："), 2750, 300);
    TxtGz = box("TxtGz", out, QStringLiteral("员工工资："), 5380, 300);
    TxtGl = box("TxtGl", out, QStringLiteral("管理费用："), 120, 750);
    TxtSj = box("TxtSj", out, QStringLiteral("税    金："), 2750, 750);
    TxtYhp = box("TxtYhp", out, QStringLiteral("易 耗 品："), 5380, 750);
    LabZc = new QLabel(QStringLiteral("支出合计："), out);
    LabZc->setObjectName(QStringLiteral("LabZc"));
    ui::place(LabZc, 120, 1150, 7000, 270);

    Label16 = new QLabel(QStringLiteral("统计进度："), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    ui::place(Label16, 0, 1600, 1000, 270);
    PBar1 = new QProgressBar(this);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setTextVisible(false);
    PBar1->setValue(0);
    ui::place(PBar1, 1000, 1600, 9000, 250);
    Labbfb = new QLabel(QStringLiteral("0%"), this);
    Labbfb->setObjectName(QStringLiteral("Labbfb"));
    ui::place(Labbfb, 10100, 1600, 800, 270);
    resize(ui::px(11800), ui::px(1950));
}

bool CashTotalsPanel::run(const Db& db, const ListQuery& selection)
{
    const QString red = QStringLiteral("color: red");
    Label16->setStyleSheet(red);
    Labbfb->setStyleSheet(red);
    QPointer<CashTotalsPanel> alive(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    std::optional<cash::Totals> totals;
    try {
        totals = cash::tally(db, selection, [&](qint64 done, qint64 total) {
            if (!alive)
                return;
            progressed(done, total);
            if (sinceEvents.elapsed() > 40) {
                QApplication::processEvents();
                sinceEvents.restart();
            }
        });
    } catch (const DbError& e) {
        if (alive) {
            Label16->setStyleSheet({});
            Labbfb->setStyleSheet({});
            msg::dbError(window(), e);
        }
        return false;
    }
    if (!alive)
        return false;
    show(*totals);
    Label16->setStyleSheet({});
    Labbfb->setStyleSheet({});
    return true;
}

CashTotalsPanel::~CashTotalsPanel()
{
    if (cancelled_)
        cancelled_->store(true);
}

void CashTotalsPanel::progressed(qint64 done, qint64 total)
{
    // The bar moves in proportion to the parts summed; the end of the run
    // shows it with the sums, counting the rows.
    if (done >= total)
        return;
    PBar1->setRange(0, int(total));
    PBar1->setValue(int(done));
    Labbfb->setText(QString::number(done * 100 / total) + QLatin1Char('%'));
}

void CashTotalsPanel::cancel()
{
    if (cancelled_)
        cancelled_->store(true);
    if (running_ == 0)
        return;
    running_ = 0;
    Label16->setStyleSheet({});
    Labbfb->setStyleSheet({});
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    Labbfb->setText(QStringLiteral("0%"));
}

void CashTotalsPanel::start(const Db& db, const ListQuery& selection, std::function<void(bool)> done)
{
    cancel();
    const quint64 mine = ++runs_;
    running_ = mine;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    const QString red = QStringLiteral("color: red");
    Label16->setStyleSheet(red);
    Labbfb->setStyleSheet(red);
    // Shown at once, before the rows are even counted: the bar runs busy.
    PBar1->setRange(0, 0);
    Labbfb->setText(QStringLiteral("0%"));

    struct Outcome {
        std::optional<cash::Totals> totals;
        std::optional<DbError> error;
    };
    auto out = std::make_shared<Outcome>();
    QPointer<QObject> me = this;
    BackgroundRead::run(
        db, this,
        [selection, cancelled, out, me, mine](const Db& conn) {
            try {
                out->totals = cash::tally(
                    conn, selection,
                    [me, mine](qint64 d, qint64 t) {
                        BackgroundRead::post(me, [me, mine, d, t] {
                            auto* panel = static_cast<CashTotalsPanel*>(me.data());
                            if (panel->running_ == mine)
                                panel->progressed(d, t);
                        });
                    },
                    [cancelled] { return cancelled->load(); });
            } catch (const DbError& e) {
                out->error = e;
            } catch (const std::exception& e) {
                out->error = DbError(QString::fromUtf8(e.what()));
            }
        },
        [this, mine, out, done = std::move(done)] {
            const bool current = running_ == mine;
            if (!current) {
                if (done)
                    done(false);
                return;
            }
            running_ = 0;
            Label16->setStyleSheet({});
            Labbfb->setStyleSheet({});
            bool shown = false;
            if (out->error) {
                PBar1->setRange(0, 100);
                PBar1->setValue(0);
                msg::dbError(window(), *out->error);
            } else if (out->totals && !out->totals->cancelled) {
                show(*out->totals);
                shown = true;
            }
            if (done)
                done(shown);
        });
}

void CashTotalsPanel::show(const cash::Totals& t)
{
    TxtSr->setText(t.income.show());
    TxtCl->setText(cash::Totals::boxText(t.material));
    TxtJg->setText(cash::Totals::boxText(t.processing));
    TxtGz->setText(cash::Totals::boxText(t.wages));
    TxtGl->setText(cash::Totals::boxText(t.administration));
    TxtSj->setText(cash::Totals::boxText(t.tax));
    TxtYhp->setText(t.consumables.show());
    LabZc->setText(t.expenseText());
    // The bar full, counting the rows; a run without rows leaves the
    // percentage as it was. A run longer than the bar can count fills it in
    // proportion.
    constexpr qint64 BarLimit = 1000000000;
    if (t.rows == 0) {
        PBar1->setRange(0, 100);
        PBar1->setValue(100);
        return;
    }
    PBar1->setRange(0, int(std::min(t.rows, BarLimit)));
    PBar1->setValue(PBar1->maximum());
    Labbfb->setText(QStringLiteral("100%"));
}
