#include "masterdata/FrmZxdj.h"

#include <QCloseEvent>

#include "datacontrols/Ui.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "reports/Report.h"
#include "core/SharedState.h"
#include "datacontrols/WheelPaging.h"
#include "datacontrols/FixedChild.h"
#include "ui_FrmZxdj.h"

using namespace cc;

FrmZxdj::FrmZxdj(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmZxdj>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui::scrollable(this, *ui);
    ui::showLines(ui->TxtHH, 3);
    ui::placeAsFixedChild(this, 100);

    Adodc1 = listSource(this, session.db, QStringLiteral("纸箱表"), QStringLiteral("Adodc1"));
    Adodc1->bind(ui->TxtXh, QStringLiteral("序号"));
    Adodc1->bind(ui->TxtHH, QStringLiteral("货号"));
    Adodc1->bind(ui->Txtdw, QStringLiteral("唛头"));
    Adodc1->bind(ui->TxtDJ, QStringLiteral("单价"));
    Adodc1->bind(ui->TxtKc, QStringLiteral("库存数量"));
    Adodc1->bind(ui->Txtcm1, QStringLiteral("尺码1"));
    Adodc1->bind(ui->Txtcm2, QStringLiteral("尺码2"));
    Adodc1->bind(ui->Txtcm3, QStringLiteral("尺码3"));
    // A new carton is stored when the next one is begun, as typed; a change
    // of a stored carton is stored only when the user says so.
    Adodc1->askBeforeLeaving(this, true);
    Adodc1->open(ListQuery::from(QStringLiteral("纸箱表")).orderBy({QStringLiteral("id")}));

    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmZxdj::addCarton);
    connect(ui->Command1, &QPushButton::clicked, this, &FrmZxdj::deleteCarton);
    connect(ui->Command4, &QPushButton::clicked, this, &FrmZxdj::printCartons);
    connect(ui->Command5, &QPushButton::clicked, this, &QWidget::close);
    WheelPaging::install(this);
}

FrmZxdj::~FrmZxdj() = default;

void FrmZxdj::addCarton()
{
    Adodc1->addNew();
    ui->TxtXh->setFocus();
}

void FrmZxdj::deleteCarton()
{
    // Asked of the stored cartons: a carton begun in an empty table is no row yet.
    if (Adodc1->isEmpty() || (!Adodc1->isAdding() && Adodc1->currentRow() < 0)) {
        msg::box(this, QStringLiteral("数据库中查无数据！"));
        return;
    }
    const QString question = QStringLiteral("确要删除序号“") + ui->TxtXh->text() + QStringLiteral("”的相关数据吗？");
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
