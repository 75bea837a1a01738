#include "vouchers/FrmKd.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/MainWindow.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherPrint.h"
#include "ui_FrmKd.h"

using namespace cc;

FrmKd::FrmKd(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmKd>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    for (QRadioButton* o : {ui->OptCg, ui->OptJg, ui->OptKc, ui->Opt1, ui->Opt2, ui->Opt3})
        connect(o, &QRadioButton::clicked, this, &FrmKd::Vsb);
    connect(ui->CK, &QCheckBox::clicked, this, &FrmKd::Vsb);
    filter_ = new TypingPause(this, [this] { Vsb(); });
    filter_->watch(ui->TxtName);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    grids_ = vouchers::makeLineGrids(this, session, {ui->DGCg, ui->DGJg, ui->DGKc}, vouchers::LineView::Issue);
    for (const vouchers::LineGrid& g : grids_) {
        if (g.kind->letter != QLatin1Char('K'))
            connect(g.grid, &DataGrid::keyRefused, this,
                    [this] { msg::critical(this, QStringLiteral("此单已经审核，不能再进行修改！")); });
        connect(g.grid, &DataGrid::rowDoubleClicked, this, [this](int row) { issue(row); });
    }

    Vsb();
    WheelPaging::install(this);
}

FrmKd::~FrmKd() = default;

const vouchers::LineGrid& FrmKd::current() const { return grids_.at(ui->OptCg->isChecked() ? 0 : ui->OptKc->isChecked() ? 2 : 1); }

void FrmKd::showFor(const VoucherKind& kind, const QString& party)
{
    (kind.letter == QLatin1Char('C') ? ui->OptCg : kind.letter == QLatin1Char('K') ? ui->OptKc : ui->OptJg)->setChecked(true);
    const QSignalBlocker quiet(ui->TxtName);
    ui->TxtName->setText(party);
    Vsb();
}

void FrmKd::Vsb()
{
    const vouchers::LineGrid& g = current();
    ListQuery list = vouchers::showLines(grids_, g, ui->LabName, ui->TxtName->text());
    if (ui->Opt2->isChecked())
        list.where(QStringLiteral("是否开单 = 1"));
    else if (ui->Opt3->isChecked())
        list.where(QStringLiteral("是否开单 = 0"));
    list.where(ui->CK->isChecked() ? QStringLiteral("CK = 1") : QStringLiteral("CK = 0"));
    // The first page and the totals are read off the window's thread; a
    // newer view or keystroke overtakes both.
    g.source->openLater(list.orderBy({QStringLiteral("id")}));
    JiSuan(list);
}

void FrmKd::JiSuan(const ListQuery& listed)
{
    // Each line at the money its voucher books (提成 included where it
    // counts), summed exactly by the database over the listed lines. SQLite
    // sums one statement on one core: there the whole list is summed in
    // parts of its ids on several connections at once. PostgreSQL sums one
    // statement on workers of its own already, and a party typed is found
    // through its index: one statement then.
    const vouchers::LineGrid& g = current();
    const VoucherKind kind = *g.kind;
    vouchers::Parting parting;
    if (!ui->TxtName->text().isEmpty() || g.source->db().engine() == Engine::Postgres)
        parting.mostParts = 1;
    auto read = std::make_shared<vouchers::PartedTotals>();
    totals_.start(
        this, g.source->db(),
        [listed, kind, parting, read](const Db& conn, const std::function<bool()>& overtaken) {
            *read = vouchers::totalsInParts(
                conn, listed, {vouchers::lineAmountSum(conn, kind)},
                [conn](const QVariant& v) { return vouchers::sumOf(conn, v); },
                [&overtaken](qint64, qint64) { return !overtaken(); }, parting);
        },
        [this, read] {
            total_ = read->sums.value(0);
            ui->LabBg->setText(QStringLiteral("检索报告：符合条件的有") + QString::number(read->rows) +
                               QStringLiteral("条数据，金额合计 ") + total_.show() + QStringLiteral(" 元。"));
        });
}

FrmRpt* FrmKd::issue(int row)
{
    const vouchers::LineGrid& g = current();
    if (row < 0 || g.source->isEmpty())
        return nullptr;
    if (g.source->value(row, QStringLiteral("CK")).toInt() == 0) {
        msg::critical(this, QStringLiteral("此单未经审核，需经审核后才能开单！"));
        return nullptr;
    }
    const bool reprint = g.grid->text(row, QStringLiteral("是否开单")) == QStringLiteral("是");
    if (reprint && msg::box(this, QStringLiteral("此单已开，是否重新打印？"), msg::Icon::Question, msg::Buttons::YesNo,
                            QStringLiteral("提示")) != msg::Answer::Yes)
        return nullptr;
    Session s = session_;
    s.db = g.source->db();
    // A line changed or gone meanwhile: told, and the list read again.
    const auto voucher = cc::ui::attempt(
        this,
        [&] {
            return VoucherStore(s.db).prepare(*g.kind, g.source->rowId(row), reprint, session_.user.CurUserName,
                                              ui->CK->isChecked());
        },
        {},
        [this](const Refused& r) {
            msg::warn(this, cc::ui::refusalText(r));
            Vsb();
        });
    if (!voucher)
        return nullptr;
    QWidget* owner = cc::dialogParent();
    close();
    return vouchers::showPreview(owner, s, *voucher);
}
