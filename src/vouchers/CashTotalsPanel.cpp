#include "vouchers/CashTotalsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

#include "core/BackgroundRead.h"
#include "datacontrols/StoreCall.h"
#include "ui_CashTotalsPanel.h"

using namespace cc;

CashTotalsPanel::CashTotalsPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::CashTotalsPanel>())
{
    ui->setupUi(this);
    // The percentage keeps its room from "0%" to "100%", so the bar does not jump.
    ui->Labbfb->setMinimumWidth(ui->Labbfb->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
}

void CashTotalsPanel::setIncomeCaption(const QString& caption) { ui->LabSrCaption->setText(caption); }

bool CashTotalsPanel::run(const Db& db, const ListQuery& selection)
{
    const QString red = QStringLiteral("color: red");
    ui->Label16->setStyleSheet(red);
    ui->Labbfb->setStyleSheet(red);
    QPointer<CashTotalsPanel> alive(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    std::optional<cash::Totals> totals;
    const Outcome outcome = Outcome::of([&] {
        totals = cash::tally(db, selection, [&](qint64 done, qint64 total) {
            if (!alive)
                return;
            progressed(done, total);
            if (sinceEvents.elapsed() > 40) {
                QApplication::processEvents();
                sinceEvents.restart();
            }
        });
    });
    if (!alive)
        return false;  // closed meanwhile: nothing to tell
    ui->Label16->setStyleSheet({});
    ui->Labbfb->setStyleSheet({});
    if (!cc::ui::show(window(), outcome))
        return false;
    show(*totals);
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
    ui->PBar1->setRange(0, int(total));
    ui->PBar1->setValue(int(done));
    ui->Labbfb->setText(QString::number(done * 100 / total) + QLatin1Char('%'));
}

void CashTotalsPanel::cancel()
{
    if (cancelled_)
        cancelled_->store(true);
    if (running_ == 0)
        return;
    running_ = 0;
    ui->Label16->setStyleSheet({});
    ui->Labbfb->setStyleSheet({});
    ui->PBar1->setRange(0, 100);
    ui->PBar1->setValue(0);
    ui->Labbfb->setText(QStringLiteral("0%"));
}

void CashTotalsPanel::start(const Db& db, const ListQuery& selection, std::function<void(bool)> done)
{
    cancel();
    const quint64 mine = ++runs_;
    running_ = mine;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    const QString red = QStringLiteral("color: red");
    ui->Label16->setStyleSheet(red);
    ui->Labbfb->setStyleSheet(red);
    // Shown at once, before the rows are even counted: the bar runs busy.
    ui->PBar1->setRange(0, 0);
    ui->Labbfb->setText(QStringLiteral("0%"));

    struct Run {
        std::optional<cash::Totals> totals;
        Outcome outcome;
    };
    auto out = std::make_shared<Run>();
    QPointer<QObject> me = this;
    BackgroundRead::run(
        db, this,
        [selection, cancelled, out, me, mine](const Db& conn) {
            // Nothing may escape the worker's thread: any other failure is
            // told as a database error is.
            try {
                out->outcome = Outcome::of([&] {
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
                });
            } catch (const std::exception& e) {
                out->outcome = Outcome(DbError(QString::fromUtf8(e.what())));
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
            ui->Label16->setStyleSheet({});
            ui->Labbfb->setStyleSheet({});
            bool shown = false;
            if (!out->outcome.done()) {
                ui->PBar1->setRange(0, 100);
                ui->PBar1->setValue(0);
                cc::ui::show(window(), out->outcome);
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
    ui->TxtSr->setText(t.income.show());
    ui->TxtCl->setText(cash::Totals::boxText(t.material));
    ui->TxtJg->setText(cash::Totals::boxText(t.processing));
    ui->TxtGz->setText(cash::Totals::boxText(t.wages));
    ui->TxtGl->setText(cash::Totals::boxText(t.administration));
    ui->TxtSj->setText(cash::Totals::boxText(t.tax));
    ui->TxtYhp->setText(t.consumables.show());
    ui->LabZc->setText(t.expenseText());
    // The bar full, counting the rows, and the percentage with it: a run
    // without rows is done as well, so it reads "100%" beside its full bar. A
    // run longer than the bar can count fills it in proportion.
    constexpr qint64 BarLimit = 1000000000;
    ui->Labbfb->setText(QStringLiteral("100%"));
    if (t.rows == 0) {
        ui->PBar1->setRange(0, 100);
        ui->PBar1->setValue(100);
        return;
    }
    ui->PBar1->setRange(0, int(std::min(t.rows, BarLimit)));
    ui->PBar1->setValue(ui->PBar1->maximum());
}
