#include "production/FrmGh.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/DataEnvironment.h"

using namespace cc;

namespace {
const QString Register = QStringLiteral("jiagong");
// The seven boxes' columns and labels, in the order of TxtJg 0 to 6.
const char* const BoxColumns[7] = {"姓名", "电话", "地址", "货号", "发活数", "收活数", "备注"};
const char* const BoxLabels[7] = {"姓名：", "电话：", "住址：", "货号：", "发活数：", "收活数：", "备注："};
}  // namespace

FrmGh::FrmGh(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmGh"));
    setWindowTitle(QStringLiteral("加工发放纪录"));
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, Register, QStringLiteral("Adodc1"));
    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditable(true);
    ui::place(DataGrid1, 0, 0, 7600, 7000);

    auto* entry = new QGroupBox(QStringLiteral("加工发放信息登记"), this);
    ui::place(entry, 7700, 0, 4200, 4500);
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromUtf8(BoxLabels[i]), entry);
        ui::place(l, 120, 360 + i * 440, 900, 300);
        TxtJg[i] = new QLineEdit(entry);
        TxtJg[i]->setObjectName(QStringLiteral("TxtJg_%1").arg(i));
        ui::place(TxtJg[i], 1020, 300 + i * 440, 3000, 360);
    }
    auto button = [](QWidget* parent, const QString& name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        ui::place(b, left, top, 1900, 380);
        return b;
    };
    CmdAddNew = button(entry, QStringLiteral("CmdAddNew"), AddCaption, 120, 3450);
    CmdEdit = button(entry, QStringLiteral("CmdEdit"), QStringLiteral("修改[&E]"), 2120, 3450);
    CmdPrint = button(entry, QStringLiteral("CmdPrint"), QStringLiteral("打印单据[&P]"), 120, 3950);
    Cmddel = button(entry, QStringLiteral("Cmddel"), QStringLiteral("删除[&D]"), 2120, 3950);

    auto* find = new QGroupBox(QStringLiteral("加工纪录检索"), this);
    ui::place(find, 7700, 4600, 4200, 1800);
    const std::pair<QLineEdit**, std::pair<const char*, const char*>> searches[] = {
        {&TxtName, {"TxtName", "姓名："}}, {&TxtID, {"TxtID", "货号："}}, {&TxtAddress, {"TxtAddress", "住址："}}};
    int top = 300;
    for (const auto& [box, names] : searches) {
        auto* l = new QLabel(QString::fromUtf8(names.second), find);
        ui::place(l, 120, top + 60, 900, 300);
        *box = new QLineEdit(find);
        (*box)->setObjectName(QString::fromUtf8(names.first));
        ui::place(*box, 1020, top, 3000, 360);
        top += 480;
    }
    CmdOk = button(this, QStringLiteral("CmdOk"), QStringLiteral("确  定[&O]"), 8800, 6550);

    connect(CmdAddNew, &QPushButton::clicked, this, &FrmGh::addOrSave);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmGh::print);
    connect(CmdOk, &QPushButton::clicked, this, &QWidget::close);
    // Each search uses its own box alone, once typing pauses.
    searchPause_ = new TypingPause(this, [] {});
    for (auto [box, column] : {std::pair{TxtName, "姓名"}, std::pair{TxtID, "货号"}, std::pair{TxtAddress, "地址"}}) {
        const QString col = QString::fromUtf8(column);
        connect(box, &QLineEdit::textChanged, this,
                [this, col](const QString& t) { searchPause_->typed([this, col, t] { search(col, t); }); });
    }

    // Moving to another row stores a begun one (the source's leave rule):
    // the add button and the lock follow.
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int row) {
        if (row >= 0 && !Adodc1->isAdding() && CmdAddNew->text() == SaveCaption) {
            CmdAddNew->setText(AddCaption);
            locked_ = true;
            TxtLock();
        }
    });

    Adodc1->open(ListQuery::from(Register).orderBy({QStringLiteral("id")}));
    Txtconn();
    TxtLock();
    resize(ui::px(12000), ui::px(7400));
    WheelPaging::install(this);
}

void FrmGh::Txtconn()
{
    DataGrid1->setSource(Adodc1);
    DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("电话"),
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
    if (CmdAddNew->text() == AddCaption) {
        if (!storePending())
            return;
        CmdAddNew->setText(SaveCaption);
        Adodc1->addNew();
        locked_ = false;
        TxtLock();
        TxtJg[0]->setFocus();
        return;
    }
    // The begun row reaches the register now, and the boxes lock again.
    if (!storePending())
        return;
    CmdAddNew->setText(AddCaption);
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
        list.where(Adodc1->db().contains(column, text, params), params);
    }
    // Read off the window's thread; a newer search overtakes this one.
    Adodc1->openLater(list, [this] {
        Txtconn();
        CmdAddNew->setText(AddCaption);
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

void FrmGh::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height() - ui::px(120);
    if (h > 0)
        DataGrid1->resize(DataGrid1->width(), h);
}
