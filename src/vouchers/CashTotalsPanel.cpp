#include "vouchers/CashTotalsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

#include "core/BackgroundRead.h"
#include "datacontrols/MessageBox.h"
#include "ui_CashTotalsPanel.h"

using namespace cc;

CashTotalsPanel::CashTotalsPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::CashTotalsPanel>())
{
    ui->setupUi(this);
    TxtSr = ui->TxtSr;
    TxtCl = ui->TxtCl;
    TxtJg = ui->TxtJg;
    TxtGz = ui->TxtGz;
    TxtGl = ui->TxtGl;
    TxtSj = ui->TxtSj;
    TxtYhp = ui->TxtYhp;
    LabZc = ui->LabZc;
    Label16 = ui->Label16;
    Labbfb = ui->Labbfb;
    PBar1 = ui->PBar1;
    // The percentage keeps its room from "0%" to "100%", so the bar does not jump.
    Labbfb->setMinimumWidth(Labbfb->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
}

void CashTotalsPanel::setIncomeCaption(const QString& caption) { ui->LabSrCaption->setText(caption); }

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
    // The bar full, counting the rows, and the percentage with it: a run
    // without rows is done as well, so it reads "100%" beside its full bar. A
    // run longer than the bar can count fills it in proportion.
    constexpr qint64 BarLimit = 1000000000;
    Labbfb->setText(QStringLiteral("100%"));
    if (t.rows == 0) {
        PBar1->setRange(0, 100);
        PBar1->setValue(100);
        return;
    }
    PBar1->setRange(0, int(std::min(t.rows, BarLimit)));
    PBar1->setValue(PBar1->maximum());
}
