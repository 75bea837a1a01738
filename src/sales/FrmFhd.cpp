#include "sales/FrmFhd.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "sales/DeliveryNoteStore.h"
#include "sales/StatementStore.h"

using namespace cc;

FrmFhd::FrmFhd(const Session& session, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFhd"));
    setWindowTitle(QStringLiteral("发货单"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto label = [this](const QString& t, int top) { ui::place(new QLabel(t, this), 150, top + 45, 1100, 270); };
    label(QStringLiteral("采购单位："), 200);
    // A company name of several lines fits the purchaser box; it scrolls
    // up and down for a longer one.
    TxtLtd = new QPlainTextEdit(this);
    TxtLtd->setObjectName(QStringLiteral("TxtLtd"));
    TxtLtd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtLtd->setTabChangesFocus(true);
    ui::place(TxtLtd, 1300, 200, 3200, 700);
    label(QStringLiteral("发货日期："), 1050);
    DT1 = new QDateEdit(clock::today(), this);  // starts at today
    DT1->setObjectName(QStringLiteral("DT1"));
    DT1->setCalendarPopup(true);
    DT1->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    ui::place(DT1, 1300, 1050, 2000, 330);
    label(QStringLiteral("总 金 额："), 1500);
    TxtJe = new QLineEdit(this);
    TxtJe->setObjectName(QStringLiteral("TxtJe"));
    ui::place(TxtJe, 1300, 1500, 2000, 330);
    ChkHs = new QCheckBox(QStringLiteral("含税"), this);
    ChkHs->setObjectName(QStringLiteral("ChkHs"));
    ui::place(ChkHs, 1300, 1950, 1000, 330);
    ChkFk = new QCheckBox(QStringLiteral("已付款"), this);
    ChkFk->setObjectName(QStringLiteral("ChkFk"));
    ui::place(ChkFk, 2500, 1950, 1200, 330);
    CmdAdd = new QPushButton(QStringLiteral("添  加"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    ui::place(CmdAdd, 600, 2500, 1500, 450);
    CmdExit = new QPushButton(QStringLiteral("完  成"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    ui::place(CmdExit, 2600, 2500, 1500, 450);

    Adodc2 = listSource(this, session.db, QStringLiteral("petkh"));
    DataGrid1 = listGrid(this, Adodc2);
    // The row identity is read with the customers but not shown.
    DataGrid1->setShownColumns({QStringLiteral("客户编号"), QStringLiteral("公司名称")});
    ui::place(DataGrid1, 4800, 150, 4500, 2800);
    setFixedSize(ui::px(9450), ui::px(3200));

    // The customer list follows typing after the pause, read off the window's thread.
    purchaserPause_ = new TypingPause(this, [this] { purchaserTyped(); });
    purchaserPause_->watch(TxtLtd);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            TxtLtd->setPlainText(Adodc2->value(row, QStringLiteral("公司名称")).toString());
    });
    connect(CmdAdd, &QPushButton::clicked, this, &FrmFhd::addOrStore);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc2->open(ListQuery::from(QStringLiteral("petkh"))
                     .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")}));
    LockTxt();
    WheelPaging::install(this);
}

void FrmFhd::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::centre(this);
}

void FrmFhd::ClearTxt()
{
    TxtLtd->clear();
    TxtJe->clear();
    ChkHs->setChecked(false);
    ChkFk->setChecked(false);
}

void FrmFhd::LockTxt()
{
    for (QWidget* w : {static_cast<QWidget*>(TxtLtd), static_cast<QWidget*>(TxtJe), static_cast<QWidget*>(ChkHs),
                       static_cast<QWidget*>(ChkFk)})
        w->setEnabled(entering_);
}

void FrmFhd::purchaserTyped()
{
    QVariantList params;
    const QString where = Adodc2->db().contains(QStringLiteral("公司名称"), TxtLtd->toPlainText().trimmed(), params);
    Adodc2->openLater(ListQuery::from(QStringLiteral("petkh"))
                          .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
                          .where(where, params),
                      [this] {
                          // One customer matching: the box takes the full name
                          // (a first page of one row is the whole list).
                          if (Adodc2->rowCount() == 1) {
                              const QString name = Adodc2->value(0, QStringLiteral("公司名称")).toString();
                              if (name != TxtLtd->toPlainText())
                                  TxtLtd->setPlainText(name);
                          }
                      });
}

void FrmFhd::addOrStore()
{
    if (!entering_) {
        entering_ = true;
        LockTxt();
        CmdAdd->setText(QStringLiteral("保  存"));
        ClearTxt();
        TxtLtd->setFocus();
        return;
    }
    if (TxtLtd->toPlainText().isEmpty()) {
        msg::box(this, QStringLiteral("尚未输入采购单位名称！"));
        TxtLtd->setFocus();
        return;
    }
    if (TxtJe->text().isEmpty()) {
        msg::box(this, QStringLiteral("尚未输入总金额！"));
        TxtJe->setFocus();
        return;
    }
    if (!StatementStore::isNumber(TxtJe->text())) {
        msg::warn(this, DeliveryNoteStore::AmountMessage);
        TxtJe->setFocus();
        return;
    }
    try {
        DeliveryNoteStore(Adodc2->db())
            .add({DT1->date(), TxtLtd->toPlainText(), num::val(TxtJe->text()), ChkHs->isChecked(), ChkFk->isChecked()});
    } catch (const DbError& e) {
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        return;
    }
    entering_ = false;
    LockTxt();
    CmdAdd->setText(QStringLiteral("添  加"));
}
