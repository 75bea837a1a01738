#include "vouchers/FrmKd.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/MainWindow.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherPrint.h"

using namespace cc;

FrmKd::FrmKd(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmKd"));
    setWindowTitle(QStringLiteral("开单管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    Labfrm = new QLabel(QStringLiteral("开单管理"), this);
    Labfrm->setObjectName(QStringLiteral("Labfrm"));
    Labfrm->setFont(ui::font(QStringLiteral("黑体"), 15, true));
    ui::place(Labfrm, 120, 60, 2500, 450);
    OptCg = new QRadioButton(QStringLiteral("采购单"), this);
    OptJg = new QRadioButton(QStringLiteral("加工单"), this);
    OptKc = new QRadioButton(QStringLiteral("库存单"), this);
    Opt1 = new QRadioButton(QStringLiteral("全  部"), this);
    Opt2 = new QRadioButton(QStringLiteral("已开单"), this);
    Opt3 = new QRadioButton(QStringLiteral("未开单"), this);
    auto* views = new QWidget(this);
    auto* issued = new QWidget(this);
    int left = 0;
    for (auto [o, name] : {std::pair{OptCg, "OptCg"}, std::pair{OptJg, "OptJg"}, std::pair{OptKc, "OptKc"}}) {
        o->setParent(views);
        o->setObjectName(QString::fromLatin1(name));
        ui::place(o, left, 0, 1000, 330);
        left += 1050;
        connect(o, &QRadioButton::clicked, this, &FrmKd::Vsb);
    }
    ui::place(views, 120, 600, 3200, 330);
    left = 0;
    for (auto [o, name] : {std::pair{Opt1, "Opt1"}, std::pair{Opt2, "Opt2"}, std::pair{Opt3, "Opt3"}}) {
        o->setParent(issued);
        o->setObjectName(QString::fromLatin1(name));
        ui::place(o, left, 0, 1000, 330);
        left += 1050;
        connect(o, &QRadioButton::clicked, this, &FrmKd::Vsb);
    }
    ui::place(issued, 3400, 600, 3200, 330);
    OptJg->setChecked(true);
    Opt3->setChecked(true);
    CK = new QCheckBox(QStringLiteral("已审核"), this);
    CK->setObjectName(QStringLiteral("CK"));
    CK->setChecked(true);
    ui::place(CK, 6700, 600, 1000, 330);
    connect(CK, &QCheckBox::clicked, this, &FrmKd::Vsb);
    LabName = new QLabel(this);
    LabName->setObjectName(QStringLiteral("LabName"));
    ui::place(LabName, 7800, 645, 1100, 270);
    TxtName = new QLineEdit(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setToolTip(QStringLiteral("可按姓名自动进行模糊检索。"));
    ui::place(TxtName, 8900, 600, 1800, 330);
    filter_ = new TypingPause(this, [this] { Vsb(); });
    filter_->watch(TxtName);
    LabBg = new QLabel(this);
    LabBg->setObjectName(QStringLiteral("LabBg"));
    ui::place(LabBg, 120, 1020, 10000, 270);
    CmdExit = new QPushButton(QStringLiteral(" 关 闭"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    ui::place(CmdExit, 10800, 60, 1100, 420);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    grids_ = vouchers::makeLineGrids(
        this, session,
        {QStringList{"单号", "采购日期", "供应商编号", "供应商名称", "货号", "数量", "单位", "单价", "采购方式", "是否开单",
                     "备注", "凭证号", "审核人", "CK", "id"},
         QStringList{"日期", "单号", "货号", "订单数量", "内包装", "加工户", "加工数量", "单位", "单价", "提成", "是否开单",
                     "生产流程", "备注", "凭证号", "换算合计", "CK", "id"},
         QStringList{"日期", "单号", "品名", "加工户", "数量", "单位", "单价", "提成", "是否开单", "备注", "凭证号",
                     "审核人", "主管", "CK", "id"}},
        false);
    for (const vouchers::LineGrid& g : grids_) {
        ui::place(g.grid, 0, 1400, 12000, 6500);
        g.grid->setEditable(true);
        RecordSource* src = g.source;
        g.grid->setRowEditable([src](int row) { return src->value(row, QStringLiteral("CK")).toInt() == 0; });
        if (g.kind->letter != QLatin1Char('K'))
            connect(g.grid, &DataGrid::keyRefused, this,
                    [this] { msg::critical(this, QStringLiteral("此单已经审核，不能再进行修改！")); });
        connect(g.grid, &DataGrid::rowDoubleClicked, this, [this](int row) { issue(row); });
    }

    resize(ui::px(12200), ui::px(8300));
    Vsb();
    WheelPaging::install(this);
}

const vouchers::LineGrid& FrmKd::current() const { return grids_.at(OptCg->isChecked() ? 0 : OptKc->isChecked() ? 2 : 1); }

void FrmKd::showFor(const VoucherKind& kind, const QString& party)
{
    (kind.letter == QLatin1Char('C') ? OptCg : kind.letter == QLatin1Char('K') ? OptKc : OptJg)->setChecked(true);
    const QSignalBlocker quiet(TxtName);
    TxtName->setText(party);
    Vsb();
}

void FrmKd::Vsb()
{
    const vouchers::LineGrid& g = current();
    for (const vouchers::LineGrid& other : grids_)
        other.grid->setVisible(other.grid == g.grid);
    LabName->setText(vouchers::partyCaption(*g.kind));
    QVariantList params;
    const QString party = g.source->db().contains(g.kind->table, g.kind->partyColumn, TxtName->text(), params);
    ListQuery list = ListQuery::from(g.kind->table).where(party, params);
    if (Opt2->isChecked())
        list.where(QStringLiteral("是否开单 = 1"));
    else if (Opt3->isChecked())
        list.where(QStringLiteral("是否开单 = 0"));
    list.where(CK->isChecked() ? QStringLiteral("CK = 1") : QStringLiteral("CK = 0"));
    // The first page and the totals are read off the window's thread; a
    // newer view or keystroke overtakes both.
    g.source->openLater(list.orderBy({QStringLiteral("id")}));
    JiSuan(list);
}

void FrmKd::JiSuan(const ListQuery& listed)
{
    // Each line at the money its voucher books (提成 included where it
    // counts), summed exactly by the database over the listed lines.
    const vouchers::LineGrid& g = current();
    const Db db = g.source->db();
    QVariantList params;
    const QString sql = vouchers::totalsSql(db, listed, {vouchers::lineAmountSum(db, *g.kind)}, params);
    totals_.start(this, db, sql, params, [this, db](const QVector<QVariant>& r) {
        total_ = vouchers::sumOf(db, r.value(1));
        LabBg->setText(QStringLiteral("检索报告：符合条件的有") + QString::number(r.value(0).toLongLong()) +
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
    VoucherStore::Issue voucher;
    bool stale = false;
    try {
        voucher = VoucherStore(s.db).prepare(*g.kind, g.source->rowId(row), reprint, session_.user.CurUserName, CK->isChecked());
    } catch (const VoucherStore::Refused&) {
        stale = true;
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return nullptr;
    }
    if (stale) {
        msg::warn(this, RecordSource::StaleRowMessage);
        Vsb();
        return nullptr;
    }
    QWidget* owner = cc::dialogParent();
    close();
    return vouchers::showPreview(owner, s, voucher);
}

void FrmKd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(150), h = height() - ui::px(1400) - ui::px(500);
    if (w > 0 && h > 0)
        for (const vouchers::LineGrid& g : grids_)
            g.grid->resize(w, h);
    CmdExit->move(width() - CmdExit->width() - ui::px(250), CmdExit->y());
}
