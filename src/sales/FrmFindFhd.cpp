#include "sales/FrmFindFhd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "core/BackgroundRead.h"
#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"

using namespace cc;

namespace {
constexpr int FirstYear = 2011;
constexpr int LastListedYear = 2030;

QPushButton* button(QWidget* parent, const QString& caption, const char* name, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left, top, 1200, 400);
    return b;
}

ListQuery customersContaining(const Db& db, const QString& text)
{
    QVariantList params;
    const QString where = db.contains(QStringLiteral("公司名称"), text, params);
    return ListQuery::from(QStringLiteral("petkh"))
        .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
        .where(where, params)
        .orderBy({QStringLiteral("id")});
}
}  // namespace

FrmFindFhd::FrmFindFhd(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFindFhd"));
    setWindowTitle(QStringLiteral("发货单查询"));
    setAttribute(Qt::WA_DeleteOnClose);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::place(Picture1, 60, 60, 14800, 1000);
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::place(Picture2, 60, 1110, 14800, 6800);

    ui::place(new QLabel(QStringLiteral("月份："), Picture1), 120, 165, 700, 270);
    CombNf = new QComboBox(Picture1);
    CombNf->setObjectName(QStringLiteral("CombNf"));
    // From the first year of the system to this year at least.
    const int thisYear = clock::today().year();
    for (int y = FirstYear; y <= std::max(LastListedYear, thisYear); ++y)
        CombNf->addItem(QStringLiteral("%1年").arg(y));
    CombNf->setCurrentText(QStringLiteral("%1年").arg(thisYear));
    ui::place(CombNf, 800, 120, 1200, 330);
    CombYf = new QComboBox(Picture1);
    CombYf->setObjectName(QStringLiteral("CombYf"));
    for (int m = 1; m <= 12; ++m)
        CombYf->addItem(QStringLiteral("%1月").arg(m));
    CombYf->setCurrentIndex(-1);
    ui::place(CombYf, 2100, 120, 900, 330);

    ui::place(new QLabel(QStringLiteral("单位名称："), Picture1), 3200, 165, 1000, 270);
    TxtLtd = new QLineEdit(Picture1);
    TxtLtd->setObjectName(QStringLiteral("TxtLtd"));
    ui::place(TxtLtd, 4200, 120, 3000, 330);
    ChkFk = new QCheckBox(QStringLiteral("是否付款"), Picture1);
    ChkFk->setObjectName(QStringLiteral("ChkFk"));
    ui::place(ChkFk, 7400, 120, 1200, 330);
    ChkAll = new QCheckBox(QStringLiteral("本月全部"), Picture1);
    ChkAll->setObjectName(QStringLiteral("ChkAll"));
    ui::place(ChkAll, 8700, 120, 1200, 330);
    CmdFind = button(Picture1, QStringLiteral("查  询"), "CmdFind", 10000, 85);
    CmdPrint = button(Picture1, QStringLiteral("打  印"), "CmdPrint", 11300, 85);
    CmdPrint->setEnabled(false);
    CmdExit = button(Picture1, QStringLiteral("关  闭"), "CmdExit", 12600, 85);
    LabCount = new QLabel(QStringLiteral("合计："), Picture1);
    LabCount->setObjectName(QStringLiteral("LabCount"));
    ui::place(LabCount, 120, 600, 9000, 300);

    Adodc1 = listSource(this, session.db, QStringLiteral("发货单"));
    Adodc2 = listSource(this, session.db, QStringLiteral("petkh"));

    DataGrid1 = listGrid(Picture2, Adodc1);
    DataGrid1->setShownColumns({QStringLiteral("月份"), QStringLiteral("发货日期"), QStringLiteral("采购单位"),
                                QStringLiteral("总金额"), QStringLiteral("是否含税"), QStringLiteral("是否付款"),
                                QStringLiteral("备注")});
    DataGrid1->column(QStringLiteral("总金额")).displayFormat(QStringLiteral("\"￥\"#,##0.00"));
    ui::place(DataGrid1, 0, 0, 14750, 6750);

    // The pop-up customer list stands over the result list, under the name box.
    DataGrid2 = listGrid(this, Adodc2, QStringLiteral("DataGrid2"));
    DataGrid2->setShownColumns({QStringLiteral("客户编号"), QStringLiteral("公司名称")});
    DataGrid2->resize(ui::px(4500), ui::px(2400));
    DataGrid2->hide();

    connect(ChkAll, &QCheckBox::clicked, this, [this] { ChkFk->setEnabled(!ChkFk->isEnabled()); });
    connect(CmdFind, &QPushButton::clicked, this, &FrmFindFhd::find);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmFindFhd::printNotes);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    // The customer list follows typing after the pause, read off the window's thread.
    namePause_ = new TypingPause(this, [this] { nameTyped(); });
    namePause_->watch(TxtLtd);
    connect(DataGrid2, &DataGrid::rowDoubleClicked, this, &FrmFindFhd::customerChosen);
    connect(DataGrid1, &QAbstractItemView::clicked, DataGrid2, &QWidget::hide);

    Adodc1->open(ListQuery::from(QStringLiteral("发货单")).where(QStringLiteral("1=0")).orderBy({QStringLiteral("id")}));
    resize(ui::px(15000), ui::px(8000));
    WheelPaging::install(this);
}

void FrmFindFhd::nameTyped()
{
    Adodc2->openLater(customersContaining(Adodc2->db(), TxtLtd->text().trimmed()));
    const QPoint under = TxtLtd->mapTo(this, QPoint(0, TxtLtd->height()));
    DataGrid2->move(under);
    DataGrid2->show();
    DataGrid2->raise();
}

void FrmFindFhd::customerChosen(int row)
{
    // The chosen name is no keystroke: the pop-up stays closed.
    const QSignalBlocker quiet(TxtLtd);
    if (row >= 0 && Adodc2->rowCount() > 0)
        TxtLtd->setText(Adodc2->value(row, QStringLiteral("公司名称")).toString());
    else
        TxtLtd->clear();
    DataGrid2->hide();
}

void FrmFindFhd::find()
{
    if (CombYf->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请先选择月份！"));
        CombYf->setFocus();
        return;
    }
    kept_ = DeliveryNoteStore::filter(CombNf->currentText(), CombYf->currentText(), TxtLtd->text(),
                                      ChkAll->isChecked(), ChkFk->isChecked());
    // The month's notes and their sum are read off the window's thread.
    CmdPrint->setEnabled(false);
    Adodc1->openLater(
        ListQuery::from(QStringLiteral("发货单")).where(kept_->where, kept_->params).orderBy({QStringLiteral("id")}),
        [this] { CmdPrint->setEnabled(!Adodc1->isEmpty()); });
    JiSuan();
}

void FrmFindFhd::JiSuan()
{
    if (!kept_) {
        LabCount->setText(QStringLiteral("合计："));
        return;
    }
    const Db db = Adodc1->db();
    const DeliveryFilter f = *kept_;
    const quint64 asked = ++sumAsked_;
    BackgroundRead::start(db, DeliveryNoteStore::sumStatement(f), f.params, this,
                          [this, db, f, asked](const BackgroundRead::Result& r) {
                              if (asked != sumAsked_)
                                  return;  // a newer query's sum follows
                              if (r.ok) {
                                  LabCount->setText(DeliveryNoteStore::sumLabelOf(r.first()));
                                  return;
                              }
                              try {  // read again here, where the failure is told
                                  LabCount->setText(DeliveryNoteStore(db).sumLabel(f));
                              } catch (const DbError& e) {
                                  msg::dbError(this, e, QStringLiteral("错误"));
                              }
                          });
}

void FrmFindFhd::printNotes()
{
    if (!kept_)
        return;
    report::printRequest(this, Adodc1->db(), {QStringLiteral("发货单.rpt"), DeliveryNoteStore::printStatement(*kept_), kept_->params});
}

void FrmFindFhd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(150);
    const int h = height() - Picture1->height() - ui::px(50);
    // A window smaller than the filter panel keeps its last layout.
    if (w <= 0 || h <= 0)
        return;
    Picture1->resize(w, Picture1->height());
    Picture2->resize(w, h);
    DataGrid1->resize(w - ui::px(50), h - ui::px(50));
}
