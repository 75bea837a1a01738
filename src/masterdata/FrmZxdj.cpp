#include "masterdata/FrmZxdj.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "reports/Report.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "masterdata/Boxes.h"
#include "masterdata/FixedChild.h"

using namespace cc;
using masterdata::labelledBox;


FrmZxdj::FrmZxdj(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmZxdj"));
    setWindowTitle(QStringLiteral("纸箱登记"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(6600), ui::px(6300));
    masterdata::placeAsFixedChild(this, 100);

    auto* title = new QLabel(QStringLiteral("纸箱登记"), this);
    title->setFont(ui::font(QStringLiteral("黑体"), 18, true));
    title->setAlignment(Qt::AlignCenter);
    ui::place(title, 0, 100, 6600, 600);

    TxtXh = labelledBox(this, QStringLiteral("TxtXh"), QStringLiteral("序  号："), 360, 840, 2000);
    masterdata::markKeyBox(TxtXh);
    masterdata::label(this, QStringLiteral("货  号："), 360, 1260);
    TxtHH = new QPlainTextEdit(this);
    TxtHH->setObjectName(QStringLiteral("TxtHH"));
    ui::place(TxtHH, 1260, 1260, 4900, 900);
    Txtdw = labelledBox(this, QStringLiteral("Txtdw"), QStringLiteral("唛  头："), 360, 2280, 4900);
    TxtDJ = labelledBox(this, QStringLiteral("TxtDJ"), QStringLiteral("单  价："), 360, 2700, 1600);
    TxtKc = labelledBox(this, QStringLiteral("TxtKc"), QStringLiteral("库  存："), 3300, 2700, 1600);
    Txtcm1 = labelledBox(this, QStringLiteral("Txtcm1"), QStringLiteral("尺  码："), 360, 3120, 900);
    Txtcm2 = labelledBox(this, QStringLiteral("Txtcm2"), QStringLiteral("×"), 2200, 3120, 900, 250);
    Txtcm3 = labelledBox(this, QStringLiteral("Txtcm3"), QStringLiteral("×"), 3400, 3120, 900, 250);
    masterdata::label(this, QStringLiteral("CM"), 4600, 3120, 400);

    auto* frame = new QGroupBox(this);
    ui::place(frame, 240, 3700, 6120, 2300);
    auto button = [frame](const QString& name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, frame);
        b->setObjectName(name);
        ui::place(b, left, top, 1700, 495);
        return b;
    };
    CmdAdd = button(QStringLiteral("CmdAdd"), QStringLiteral("添加[&A]"), 240, 300);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("删除[&D]"), 2200, 300);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("修改[&M]"), 4160, 300);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("查询[&F]"), 240, 1100);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("打印[&P]"), 2200, 1100);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("退出[&E]"), 4160, 1100);

    Adodc1 = listSource(this, session.db, QStringLiteral("纸箱表"), QStringLiteral("Adodc1"));
    Adodc1->bind(TxtXh, QStringLiteral("序号"));
    Adodc1->bind(TxtHH, QStringLiteral("货号"));
    Adodc1->bind(Txtdw, QStringLiteral("唛头"));
    Adodc1->bind(TxtDJ, QStringLiteral("单价"));
    Adodc1->bind(TxtKc, QStringLiteral("库存数量"));
    Adodc1->bind(Txtcm1, QStringLiteral("尺码1"));
    Adodc1->bind(Txtcm2, QStringLiteral("尺码2"));
    Adodc1->bind(Txtcm3, QStringLiteral("尺码3"));
    // A new carton is stored when the next one is begun, as typed; a change
    // of a stored carton is stored only when the user says so.
    Adodc1->askBeforeLeaving(this, true);
    Adodc1->open(ListQuery::from(QStringLiteral("纸箱表")).orderBy({QStringLiteral("id")}));

    connect(CmdAdd, &QPushButton::clicked, this, &FrmZxdj::addCarton);
    connect(Command1, &QPushButton::clicked, this, &FrmZxdj::deleteCarton);
    connect(Command4, &QPushButton::clicked, this, &FrmZxdj::printCartons);
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    WheelPaging::install(this);
}

FrmZxdj::~FrmZxdj() = default;

void FrmZxdj::addCarton()
{
    Adodc1->addNew();
    TxtXh->setFocus();
}

void FrmZxdj::deleteCarton()
{
    // Asked of the stored cartons: a carton begun in an empty table is no row yet.
    if (Adodc1->isEmpty() || (!Adodc1->isAdding() && Adodc1->currentRow() < 0)) {
        msg::box(this, QStringLiteral("数据库中查无数据！"));
        return;
    }
    const QString question = QStringLiteral("确要删除序号“") + TxtXh->text() + QStringLiteral("”的相关数据吗？");
    if (msg::box(this, question, msg::Icon::None, msg::Buttons::YesNo) != msg::Answer::Yes)
        return;
    // The shown carton by its identity (a carton begun and not yet stored is dropped).
    Adodc1->remove();
}

void FrmZxdj::printCartons()
{
    // The list prints what is stored: a carton still being typed is settled first.
    if (!Adodc1->settlePending(this))
        return;
    report::printRequest(this, Adodc1->db(), {QStringLiteral("纸箱明细表.rpt"), QStringLiteral("select * from 纸箱表 order by id")});
}

void FrmZxdj::closeEvent(QCloseEvent* event)
{
    // A carton begun or changed and not stored is not lost unasked.
    if (!Adodc1->closeRequested(event, this))
        return;
    WheelPaging::remove(this);
    QWidget::closeEvent(event);
}
