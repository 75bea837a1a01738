#include "sales/FrmFhd.h"

#include <QEvent>
#include <QScrollBar>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "sales/CustomerList.h"
#include "sales/DeliveryNoteStore.h"
#include "sales/StatementStore.h"
#include "ui_FrmFhd.h"

using namespace cc;

FrmFhd::FrmFhd(const Session& session, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmFhd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->DT1->setDate(clock::today());  // starts at today
    // The purchaser box shows three lines of twelve characters of a company
    // name; it scrolls up and down for a longer one. Its form frames it as a
    // sunken box: the style's panel frame loses edges at 125 % and 150 %.
    const QFontMetrics fm = ui->TxtLtd->fontMetrics();
    ui->TxtLtd->setFixedSize(12 * fm.horizontalAdvance(QChar(0x6D77)) + ui->TxtLtd->verticalScrollBar()->sizeHint().width() +
                                 2 * (ui->TxtLtd->frameWidth() + 4),
                             fm.lineSpacing() * 3 + 2 * (ui->TxtLtd->frameWidth() + 4));
    // The customer list has room for a company name of twenty characters.
    ui->DataGrid1->setMinimumWidth(customerListSize(ui->DataGrid1, 0).width());

    Adodc2 = listSource(this, session.db, QStringLiteral("petkh"));
    ui->DataGrid1->setSource(Adodc2);
    // The row identity is read with the customers but not shown.
    showCustomerColumns(ui->DataGrid1);

    // The customer list follows typing after the pause, read off the window's thread.
    purchaserPause_ = new TypingPause(this, [this] { purchaserTyped(); });
    purchaserPause_->watch(ui->TxtLtd);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            ui->TxtLtd->setPlainText(Adodc2->value(row, QStringLiteral("公司名称")).toString());
    });
    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmFhd::addOrStore);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc2->open(ListQuery::from(QStringLiteral("petkh"))
                     .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")}));
    LockTxt();
    WheelPaging::install(this);
}

FrmFhd::~FrmFhd() = default;

void FrmFhd::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        cc::ui::centre(this);
}

void FrmFhd::ClearTxt()
{
    ui->TxtLtd->clear();
    ui->TxtJe->clear();
    ui->ChkHs->setChecked(false);
    ui->ChkFk->setChecked(false);
}

void FrmFhd::LockTxt()
{
    for (QWidget* w : {static_cast<QWidget*>(ui->TxtLtd), static_cast<QWidget*>(ui->TxtJe), static_cast<QWidget*>(ui->ChkHs),
                       static_cast<QWidget*>(ui->ChkFk)})
        w->setEnabled(entering_);
}

void FrmFhd::purchaserTyped()
{
    QVariantList params;
    const QString where = Adodc2->db().contains(QStringLiteral("petkh"), QStringLiteral("公司名称"),
                                                ui->TxtLtd->toPlainText().trimmed(), params);
    Adodc2->openLater(ListQuery::from(QStringLiteral("petkh"))
                          .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
                          .where(where, params),
                      [this] {
                          // One customer matching: the box takes the full name
                          // (a first page of one row is the whole list).
                          if (Adodc2->rowCount() == 1) {
                              const QString name = Adodc2->value(0, QStringLiteral("公司名称")).toString();
                              if (name != ui->TxtLtd->toPlainText())
                                  ui->TxtLtd->setPlainText(name);
                          }
                      });
}

void FrmFhd::addOrStore()
{
    if (!entering_) {
        entering_ = true;
        LockTxt();
        ui->CmdAdd->setText(QStringLiteral("保  存"));
        ClearTxt();
        ui->TxtLtd->setFocus();
        return;
    }
    if (ui->TxtLtd->toPlainText().isEmpty()) {
        msg::box(this, QStringLiteral("尚未输入采购单位名称！"));
        ui->TxtLtd->setFocus();
        return;
    }
    if (ui->TxtJe->text().isEmpty()) {
        msg::box(this, QStringLiteral("尚未输入总金额！"));
        ui->TxtJe->setFocus();
        return;
    }
    if (!StatementStore::isNumber(ui->TxtJe->text())) {
        msg::warn(this, DeliveryNoteStore::AmountMessage);
        ui->TxtJe->setFocus();
        return;
    }
    if (!cc::ui::attempt(
            this,
            [&] {
                DeliveryNoteStore(Adodc2->db())
                    .add({ui->DT1->date(), ui->TxtLtd->toPlainText(), num::val(ui->TxtJe->text()),
                          ui->ChkHs->isChecked(), ui->ChkFk->isChecked()});
            },
            QStringLiteral("错误")))
        return;
    entering_ = false;
    LockTxt();
    ui->CmdAdd->setText(QStringLiteral("添  加"));
}
