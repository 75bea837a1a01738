/*
 * Shows the lines of 生产总账 in a grid, narrows them by the 完工 options and two text boxes, and hands
 * one line on to the entry window or deletes it. Typing in a box sets withItem_ and goes through
 * filter_, which calls listLines after a pause, while the option buttons call it at once.
 * listLines builds the query from the boxes and from Str, the condition the options leave behind.
 * post refuses finished lines, reads the item's inner packing and fills the entry window, whose
 * closing makes the grid read its list again.
 */
#include "production/FrmSczz.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/Db.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmScmxz.h"
#include "shell/WindowRegistry.h"
#include "production/ProductionStore.h"
#include "sales/OrderStore.h"
#include "ui_FrmSczz.h"

using namespace cc;

FrmSczz::FrmSczz(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session), ui(std::make_unique<Ui::FrmSczz>())
{
    ui->setupUi(this);
    // The window deletes itself when closed, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    for (QRadioButton* o : {ui->Opt1, ui->Opt2, ui->Opt3})
        connect(o, &QRadioButton::clicked, this, &FrmSczz::optionsChanged);
    // Kept for the line clean-up it once did; never shown.
    ui->CmdDel->hide();

    Adodc1 = listSource(this, session.db, QStringLiteral("生产总账"));
    ui->DataGrid3->setSource(Adodc1);
    ui->DataGrid3->setShownColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("客户名称"),
                                QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单位"),
                                QStringLiteral("完工"), QStringLiteral("备注")});
    ui->DataGrid3->column(QStringLiteral("数量")).displayFormat(QStringLiteral("0"));
    ui->DataGrid3->column(QStringLiteral("客户名称")).width(CompanyNameTwips);
    ui->DataGrid3->installEventFilter(this);

    // The boxes' filters run once typing pauses, read off the window's thread.
    filter_ = new TypingPause(this, [this] { listLines(withItem_); });
    connect(ui->CmdAdd, &QPushButton::clicked, this, [this] {
        filter_->flush();  // the list of the text typed, not of an older one
        // Posts only when the filter leaves exactly one line, which is then row 0; with none or
        // several the button does nothing.
        if (Adodc1->count() == 1)
            post(0, false);
    });
    connect(ui->DataGrid3, &DataGrid::rowDoubleClicked, this, [this](int row) { post(row, true); });
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->CmdDel, &QPushButton::clicked, this, [this] {
        if (Adodc1->currentRow() >= 0)
            Adodc1->remove();
    });
    connect(ui->Txt, &QLineEdit::textChanged, this, [this] {
        // The box typed in last decides: typing here drops the 货号 condition even while TxtHh still
        // holds text.
        withItem_ = false;
        filter_->typed();
    });
    connect(ui->TxtHh, &QLineEdit::textChanged, this, [this] {
        withItem_ = true;
        filter_->typed();
    });
    ui->Txt->installEventFilter(this);
    ui->TxtHh->installEventFilter(this);

    Adodc1->open(ListQuery::from(QStringLiteral("生产总账")).orderBy({QStringLiteral("id")}));
    WheelPaging::install(this);
}

FrmSczz::~FrmSczz() = default;

void FrmSczz::optionsChanged()
{
    if (ui->Opt1->isChecked())
        Str.clear();
    else if (ui->Opt2->isChecked())
        Str = QStringLiteral("完工 = 1");
    else if (ui->Opt3->isChecked())
        Str = QStringLiteral("完工 = 0");
    // An option change also drops the item condition until TxtHh is typed in again; the order
    // number in Txt stays in force.
    withItem_ = false;
    listLines(false);
}

void FrmSczz::listLines(bool withItem)
{
    QVariantList params;
    // contains fills params with the values its condition needs, so byNumber and params must go
    // into the query together.
    const QString byNumber =
        Adodc1->db().contains(QStringLiteral("生产总账"), QStringLiteral("单号"), ui->Txt->text(), params);
    ListQuery list = ListQuery::from(QStringLiteral("生产总账")).where(byNumber, params).where(Str);
    if (withItem && !ui->TxtHh->text().isEmpty())
        list.where(QStringLiteral("货号 = ?"), {ui->TxtHh->text()});
    Adodc1->openLater(list.orderBy({QStringLiteral("id")}));
}

FrmScmxz* FrmSczz::post(int row, bool byDoubleClick)
{
    if (row < 0)
        return nullptr;
    // This tests the text the grid gives for 完工, while optionsChanged filters the same column by 1
    // and 0. A change to how the column is displayed would break this test.
    if (ui->DataGrid3->text(row, QStringLiteral("完工")).trimmed() == QStringLiteral("是")) {
        msg::warn(this, byDoubleClick ? QStringLiteral("此单已完工，不能再操作！") : QStringLiteral("此单已完工，不能在操作！"));
        return nullptr;
    }
    const QString item = Adodc1->value(row, QStringLiteral("货号")).toString();
    // Read before the entry window opens, so a failed read leaves no half-filled window behind. An
    // item without packing gives an empty text and goes on.
    const auto inner =
        cc::ui::attempt(this, [&] { return ProductionStore(Adodc1->db()).innerPacking(item); }, QStringLiteral("错误"));
    if (!inner)
        return nullptr;
    const QString unit = Adodc1->value(row, QStringLiteral("单位")).toString();
    // Opened through the window registry, which checks the entry window's
    // right as on every other path.
    auto* w = qobject_cast<FrmScmxz*>(windows().open(QStringLiteral("FrmScmxz")));
    if (!w)
        return nullptr;
    // The quantity comes from the source and not from the grid, whose format "0" shows no
    // decimals.
    w->postLine(Adodc1->value(row, QStringLiteral("单号")).toString(), item, unit,
                Adodc1->value(row, QStringLiteral("数量")).toDouble(), *inner);
    // Closing the entry window reads the list again under the filter in force.
    connect(w, &FrmScmxz::closed, this, [this] { Adodc1->requery(); });
    return w;
}

// Asks first, deletes through OrderStore and then reads the list again. A refused question or a
// failed delete leaves the list as it is.
void FrmSczz::deleteCurrent()
{
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    const QString question = QStringLiteral("确定要删除单号") +
                             Adodc1->value(row, QStringLiteral("单号")).toString().trimmed() + QStringLiteral("中货号为") +
                             Adodc1->value(row, QStringLiteral("货号")).toString().trimmed() + QStringLiteral("的数据吗？");
    if (!msg::ask(this, question))
        return;
    const auto remove = [&] { OrderStore(Adodc1->db()).deleteLedgerLine(Adodc1->rowId(row)); };
    if (!cc::ui::attempt(this, remove, QStringLiteral("错误")))
        return;
    Adodc1->requery();
}

bool FrmSczz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DataGrid3 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrent();
        // Returning true keeps the Delete key from reaching the grid's own key handling.
        return true;
    }
    if ((watched == ui->Txt || watched == ui->TxtHh) && event->type() == QEvent::FocusIn) {
        auto* b = static_cast<QLineEdit*>(watched);
        // Selecting waits for the event loop, because the mouse press that brought the focus would
        // otherwise clear the selection again. With b as context the call is dropped if the box is
        // gone by then.
        QTimer::singleShot(0, b, [b] { b->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}
