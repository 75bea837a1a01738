#include "vouchers/FrmYsYf.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherStore.h"
#include "ui_FrmYsYf.h"

namespace {
// The money columns and their totals.
const QString MoneyFormat = QStringLiteral("\"￥\"#,##0.00");
}  // namespace

using namespace cc;

FrmYsYf::FrmYsYf(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmYsYf>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->TxtPzh->installEventFilter(this);
    for (QRadioButton* o : {ui->OptAll, ui->Opt1, ui->Opt2})
        connect(o, &QRadioButton::clicked, this, [this] {
            byNumber_ = false;
            select();
        });

    Adodc1 = listSource(this, session.db, QStringLiteral("应收应付"));
    DataGrid* grid = ui->DataGrid1;
    grid->setSource(Adodc1);
    grid->setShownColumns({QStringLiteral("凭证号"), QStringLiteral("对方单位"), QStringLiteral("数量"),
                           QStringLiteral("金额"), QStringLiteral("应收"), QStringLiteral("应付")});
    for (const char* c : {"金额", "应收", "应付"})
        grid->column(QString::fromUtf8(c)).displayFormat(MoneyFormat);
    // The party's name shows whole.
    grid->column(QStringLiteral("对方单位")).width(CompanyNameTwips);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int row) { pay(row); });
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = ui->DataGrid1->rowAt(at.y());
        details(row >= 0 ? row : Adodc1->currentRow());
    });
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &FrmYsYf::alignTotals);
    connect(header, &QHeaderView::geometriesChanged, this, &FrmYsYf::alignTotals);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FrmYsYf::alignTotals);

    select();
    alignTotals();
    WheelPaging::install(this);
}

FrmYsYf::~FrmYsYf() = default;

void FrmYsYf::alignTotals()
{
    // The columns totalled, in the order of their boxes; they follow each
    // other, so the boxes do too and only the first needs its left edge.
    const DataGrid* grid = ui->DataGrid1;
    const QHeaderView* header = grid->horizontalHeader();
    QLabel* boxes[4] = {ui->LabSL, ui->LabJE, ui->LabYS, ui->LabYF};
    const char* columns[4] = {"数量", "金额", "应收", "应付"};
    const int first = grid->columnOf(QString::fromUtf8(columns[0]));
    if (first < 0)
        return;  // no columns yet: the boxes keep their own width
    // From the grid's left edge to the first column's: the room of the
    // row's caption "总计：".
    const int lead = grid->frameWidth() + (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0) +
                     header->sectionViewportPosition(first);
    ui->LabTotal->setFixedWidth(std::max(ui->LabTotal->sizeHint().width(), lead));
    for (int i = 0; i < 4; ++i) {
        const int c = grid->columnOf(QString::fromUtf8(columns[i]));
        boxes[i]->setFixedWidth(c < 0 || header->isSectionHidden(c) ? 0 : header->sectionSize(c));
    }
}

void FrmYsYf::select()
{
    ListQuery list = ListQuery::from(QStringLiteral("应收应付"));
    if (byNumber_) {
        QVariantList params;
        list.where(Adodc1->db().contains(QStringLiteral("应收应付"), QStringLiteral("凭证号"), ui->TxtPzh->text(), params), params);
    } else if (ui->Opt1->isChecked()) {
        list.where(QStringLiteral("应收 > 0"));
    } else if (ui->Opt2->isChecked()) {
        list.where(QStringLiteral("应付 > 0"));
    }
    Adodc1->openLater(list.orderBy({QStringLiteral("id")}));
    JiSuan(list);
}

void FrmYsYf::JiSuan(const ListQuery& listed)
{
    // Summed exactly by the database over the listed rows. On SQLite, which
    // sums one statement on one core, a whole list is summed in parts of its
    // ids on several connections at once; PostgreSQL sums one statement on
    // workers of its own, and a voucher number typed is found through its
    // index: one statement then.
    const Db db = Adodc1->db();
    QStringList sums;
    for (const char* c : {"数量", "金额", "应收", "应付"})
        sums << vouchers::moneySum(db, QString::fromUtf8(c));
    vouchers::Parting parting;
    if (byNumber_ || db.engine() == Engine::Postgres)
        parting.mostParts = 1;
    ui->PB1->setMaximum(1);
    ui->PB1->setValue(0);
    auto read = std::make_shared<vouchers::PartedTotals>();
    totals_.start(
        this, db,
        [listed, sums, parting, read](const Db& conn, const std::function<bool()>& overtaken) {
            *read = vouchers::totalsInParts(
                conn, listed, sums, [conn](const QVariant& v) { return vouchers::sumOf(conn, v); },
                [&overtaken](qint64, qint64) { return !overtaken(); }, parting);
        },
        [this, read] {
            QLabel* labels[4] = {ui->LabSL, ui->LabJE, ui->LabYS, ui->LabYF};
            // The money totals in the format of the columns they stand under.
            for (int i = 0; i < 4; ++i)
                labels[i]->setText(i == 0 ? read->sums.value(i).show() : num::format(read->sums.value(i), MoneyFormat));
            ui->PB1->setValue(1);
        });
}

QWidget* FrmYsYf::pay(int row)
{
    if (row < 0 || Adodc1->isEmpty())
        return nullptr;
    const QString number = Adodc1->value(row, QStringLiteral("凭证号")).toString().trimmed();
    const QString party = Adodc1->value(row, QStringLiteral("对方单位")).toString();
    Session s = session_;
    s.db = Adodc1->db();
    FrmFk* fk = FrmFk::openFor(this, s, number, party);
    if (!fk) {
        select();
        return nullptr;
    }
    close();
    return fk;
}

QWidget* FrmYsYf::details(int row)
{
    return FrmZmxq::openForRow(this, session_, Adodc1, row);
}

bool FrmYsYf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtPzh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            byNumber_ = true;
            select();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmYsYf::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow())
        cc::ui::centre(this);
}
