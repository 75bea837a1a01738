#include "production/FrmGh.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/Ui.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/WheelPaging.h"
#include "shell/DataEnvironment.h"
#include "ui_FrmGh.h"

using namespace cc;

namespace {
const QString Register = QStringLiteral("jiagong");
// The seven boxes' columns, in the order of TxtJg 0 to 6.
const char* const BoxColumns[7] = {"姓名", "电话", "地址", "货号", "发活数", "收活数", "备注"};
}  // namespace

FrmGh::FrmGh(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmGh>())
{
    ui::scrollable(this, *ui);
    // The list takes two thirds of the width, the entry panel the rest.
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 1);
    TxtJg[0] = ui->TxtJg_0;
    TxtJg[1] = ui->TxtJg_1;
    TxtJg[2] = ui->TxtJg_2;
    TxtJg[3] = ui->TxtJg_3;
    TxtJg[4] = ui->TxtJg_4;
    TxtJg[5] = ui->TxtJg_5;
    TxtJg[6] = ui->TxtJg_6;
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, Register, QStringLiteral("Adodc1"));
    ui->DataGrid1->setEditable(true);

    connect(ui->CmdAddNew, &QPushButton::clicked, this, &FrmGh::addOrSave);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmGh::print);
    connect(ui->CmdOk, &QPushButton::clicked, this, &QWidget::close);
    // Each search uses its own box alone, once typing pauses.
    searchPause_ = new TypingPause(this, [] {});
    for (auto [box, column] :
         {std::pair{ui->TxtName, "姓名"}, std::pair{ui->TxtID, "货号"}, std::pair{ui->TxtAddress, "地址"}}) {
        const QString col = QString::fromUtf8(column);
        connect(box, &QLineEdit::textChanged, this,
                [this, col](const QString& t) { searchPause_->typed([this, col, t] { search(col, t); }); });
    }

    // Moving to another row stores a begun one (the source's leave rule):
    // the add button and the lock follow.
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int row) {
        if (row >= 0 && !Adodc1->isAdding() && ui->CmdAddNew->text() == SaveCaption) {
            ui->CmdAddNew->setText(AddCaption);
            locked_ = true;
            TxtLock();
        }
    });

    Adodc1->open(ListQuery::from(Register).orderBy({QStringLiteral("id")}));
    Txtconn();
    TxtLock();
    WheelPaging::install(this);
}

FrmGh::~FrmGh() = default;

void FrmGh::Txtconn()
{
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("电话"),
                                    QStringLiteral("货号"), QStringLiteral("发活数"), QStringLiteral("收活数"),
                                    QStringLiteral("备注")});
    Adodc1->unbindAll();
    for (int i = 0; i < 7; ++i)
        Adodc1->bind(TxtJg[i], QString::fromUtf8(BoxColumns[i]));
}

void FrmGh::TxtLock()
{
    for (QLineEdit* b : TxtJg)
        b->setReadOnly(locked_);
}

bool FrmGh::storePending()
{
    if (!Adodc1->isDirty() && !Adodc1->isAdding())
        return true;
    if (Adodc1->isAdding() && !Adodc1->isDirty()) {
        // A begun row with nothing typed is dropped, not stored empty.
        Adodc1->cancel();
        return true;
    }
    return Adodc1->store();
}

void FrmGh::addOrSave()
{
    if (ui->CmdAddNew->text() == AddCaption) {
        if (!storePending())
            return;
        ui->CmdAddNew->setText(SaveCaption);
        Adodc1->addNew();
        locked_ = false;
        TxtLock();
        TxtJg[0]->setFocus();
        return;
    }
    // The begun row reaches the register now, and the boxes lock again.
    if (!storePending())
        return;
    ui->CmdAddNew->setText(AddCaption);
    locked_ = true;
    TxtLock();
}

void FrmGh::search(const QString& column, const QString& text)
{
    // What was typed into a begun row is kept before the list changes.
    if (!storePending())
        return;
    ListQuery list = ListQuery::from(Register).orderBy({QStringLiteral("id")});
    if (!text.isEmpty()) {
        QVariantList params;
        list.where(Adodc1->db().contains(Register, column, text, params), params);
    }
    // Read off the window's thread; a newer search overtakes this one.
    Adodc1->openLater(list, [this] {
        Txtconn();
        ui->CmdAddNew->setText(AddCaption);
        locked_ = true;
        TxtLock();
    });
}

void FrmGh::print()
{
    if (!storePending())
        return;
    // The report holds the whole register, whatever the list shows.
    Data1().showReport(this, QStringLiteral("Djgd"));
}

void FrmGh::closeEvent(QCloseEvent* event)
{
    // Closing while a row is begun stores it: nothing typed is lost.
    if (!storePending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
