/*
 * Looks up voucher lines of one of three kinds between two dates and puts an analysis of them in a
 * label. The checked radio button gives an index from which both the kind and the grid are
 * derived, so the two stay in step. A search opens the chosen grid's record source with a new
 * query; the analysis then reads the query back from that source, so it has to run second.
 * Switching kinds only changes which grid is visible and starts no search.
 */
#include "vouchers/FrmFind_work.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmFind_work.h"
#include "vouchers/AccountQueryStore.h"
#include "vouchers/LineGrids.h"

using namespace cc;

namespace {
// Indexed by chosen() in the same order as grids(): with Opt2 checked the index is 1, which gives
// C and DG2. Reordering one alone would pair a grid with another kind's lines.
const char* const Letters = "JCK";
}  // namespace

FrmFind_work::FrmFind_work(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmFind_work>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->DT1->setDate(clock::today().addDays(-150));
    ui->DT2->setDate(clock::today());
    ui->TxtTj->installEventFilter(this);
    // A switch toggles two buttons, one off and one on; acting on the checked one alone updates
    // the grids once.
    for (QRadioButton* o : {ui->Opt1, ui->Opt2, ui->Opt3})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showChosen();
        });
    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmFind_work::find);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The lists as the review window shows them.
    for (int i = 0; i < 3; ++i) {
        DataGrid* g = grids().at(i);
        const VoucherKind& k = *vouchers::ofNumber(QString(QLatin1Char(Letters[i])));
        g->setSource(listSource(this, session.db, k.table));
        g->setShownColumns(vouchers::lineColumns(k, vouchers::LineView::Review));
    }
    showChosen();
}

FrmFind_work::~FrmFind_work() = default;

int FrmFind_work::chosen() const { return ui->Opt2->isChecked() ? 1 : ui->Opt3->isChecked() ? 2 : 0; }

const VoucherKind& FrmFind_work::kind() const
{
    return *vouchers::ofNumber(QString(QLatin1Char(Letters[chosen()])));
}

QList<DataGrid*> FrmFind_work::grids() const { return {ui->DG1, ui->DG2, ui->DG3}; }

DataGrid* FrmFind_work::grid() const { return grids()[chosen()]; }

void FrmFind_work::showChosen()
{
    for (DataGrid* g : grids())
        g->setVisible(g == grid());
}

void FrmFind_work::find()
{
    grid()->source()->open(accounts::lines(kind(), ui->TxtTj->text(), ui->DT1->date(), ui->DT2->date()));
    Data_Analysis();
}

void FrmFind_work::Data_Analysis()
{
    const RecordSource* s = grid()->source();
    // When the analysis fails, LabPrint keeps its previous text.
    if (const auto analysis = cc::ui::attempt(this, [&] { return accounts::analyse(s->db(), kind(), s->query()); }))
        ui->LabPrint->setText(analysis->text());
}

bool FrmFind_work::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtTj && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->TxtTj, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}
