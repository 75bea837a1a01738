/*
 * Lists the packaging table in a grid and adds rows typed into the boxes beside it; FrmFindhh
 * takes over for looking at a single item number. Toolbar and grid signals lead to the public
 * actions, and the grid, storing and deleting all work through the one record source Adodc1. A new
 * entry goes from newEntry() to a duplicate test when the number box is left, then to store(),
 * which tests again. pendingCheck_ carries between these steps whether the number still has to be
 * tested.
 */
#include "masterdata/FrmHh.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/WheelPaging.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/PackingStore.h"
#include "ui_FrmHh.h"

using namespace cc;

namespace {
// The grid's columns: the packaging row without the consignment price and
// without the row identity, which no user reads.
const QStringList GridColumns{
    QStringLiteral("产品编号"), QStringLiteral("货号"),   QStringLiteral("内包装"),  QStringLiteral("包装率"),
    QStringLiteral("单位"),     QStringLiteral("毛重"),   QStringLiteral("净重"),    QStringLiteral("尺码1"),
    QStringLiteral("尺码2"),    QStringLiteral("尺码3"),  QStringLiteral("桶"),      QStringLiteral("桶单价"),
    QStringLiteral("负责人1"),  QStringLiteral("负责人2"), QStringLiteral("负责人3"), QStringLiteral("备注")};
}  // namespace

FrmHh::FrmHh(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmHh>())
{
    // Closing destroys the window, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->TxtStr->hide();  // shown by 附加字符

    Adodc1 = listSource(this, session.db, QStringLiteral("包装明细"), QStringLiteral("Adodc1"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setShownColumns(GridColumns);
    ui->DataGrid1->column(QStringLiteral("桶")).setCaption(QStringLiteral("含桶"));
    // Stored order; the identity keeps it the same on every engine.
    Adodc1->open(ListQuery::from(QStringLiteral("包装明细")).orderBy({QStringLiteral("id")}));

    connect(ui->Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(ui->Toolbar1, &DataFormToolbar::newClicked, this, &FrmHh::newEntry);
    connect(ui->Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmHh::deleteRow);
    connect(ui->Toolbar1, &DataFormToolbar::queryClicked, this, &FrmHh::openQuery);
    connect(ui->Toolbar1, &DataFormToolbar::storeClicked, this, [this] { store(); });
    // The row passed by the signal is ignored: openCurrentRow() reads the current row of Adodc1.
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { openCurrentRow(); });
    connect(ui->Check1, &QCheckBox::toggled, this, &FrmHh::bucketToggled);
    connect(ui->CmdStr, &QPushButton::clicked, this, &FrmHh::toggleFixes);
    ui->Txt_Hh->installEventFilter(this);

    WheelPaging::install(this);
}

FrmHh::~FrmHh() = default;

void FrmHh::newEntry()
{
    // Raised before the focus moves, so that leaving the number box runs checkDuplicate().
    pendingCheck_ = true;
    // The other boxes keep their text: a row like the last one is entered by
    // changing a few boxes.
    ui->Txt_Hh->setText(fixesShown_ ? ui->TxtStr->text() : QString());
    ui->Txt_Hh->setFocus();
    ui->Toolbar1->enterNewState();
}

void FrmHh::refuseDuplicate()
{
    // The box is emptied and the flag raised again, so the replacement number is tested too. Both
    // checkDuplicate() and store() end here when a number is taken.
    msg::critical(this, packing::DuplicateMessage);
    ui->Txt_Hh->clear();
    ui->Txt_Hh->setFocus();
    pendingCheck_ = true;
}

void FrmHh::checkDuplicate()
{
    // An empty box is let go without a message; store() is where a missing number is refused. Once
    // a number is found free the flag drops, and a number changed after that is tested by store()
    // alone, until newEntry() or a refusal raises the flag again.
    if (!pendingCheck_ || ui->Txt_Hh->text().trimmed().isEmpty())
        return;
    const auto taken =
        cc::ui::attempt(this, [&] { return packing::exists(Adodc1->db(), ui->Txt_Hh->text()); }, QStringLiteral("错误"));
    // The read failed, which says nothing about the number: pendingCheck_ stays up and the next
    // leaving tries again.
    if (!taken)
        return;
    if (*taken)
        refuseDuplicate();
    else
        pendingCheck_ = false;
}

bool FrmHh::store()
{
    // Blanks count as missing here, but the text goes into the entry untrimmed.
    if (ui->Txt_Hh->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请录入货号！"));
        ui->Txt_Hh->setFocus();
        return false;
    }
    if (ui->TxtBzl->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请录入包装率！"));
        ui->TxtBzl->setFocus();
        return false;
    }
    if (ui->Check1->isChecked() && ui->TxtTong->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请输入桶单价！"));
        ui->TxtTong->setFocus();
        return false;
    }
    packing::Entry e;
    e.hh = ui->Txt_Hh->text();
    e.bzl = ui->TxtBzl->text();
    e.nbz = ui->TxtNbz->text();
    e.dw = ui->Txtdw->text();
    e.mz = ui->Txtmz->text();
    e.jz = ui->Txtjz->text();
    e.cm1 = ui->Txtcm1->text();
    e.cm2 = ui->Txtcm2->text();
    e.cm3 = ui->Txtcm3->text();
    e.tong = ui->Check1->isChecked();
    e.tongPrice = ui->TxtTong->text();
    e.fzr1 = ui->TxtFzr1->text();
    e.fzr2 = ui->TxtFzr2->text();
    e.fzr3 = ui->TxtFzr3->text();
    e.bz = ui->Txtbz->text();
    // The values are worked out before a row is begun, so a failure here leaves nothing to cancel.
    const auto values = cc::ui::attempt(this, [&] { return packing::newRowValues(e); }, QStringLiteral("错误"));
    if (!values)
        return false;

    // The store repeats the duplicate test inside its own transaction: a
    // toolbar click does not take the focus from the item number box, and
    // another workstation may have added the number since it was left.
    const auto insert = [&] {
        // Runs inside storeIfNew(). A refused store cancels the begun row, so the list is not left
        // in the adding state.
        Adodc1->addNew();
        for (auto it = values->cbegin(); it != values->cend(); ++it)
            Adodc1->setValue(it.key(), it.value());
        if (Adodc1->store())
            return true;
        Adodc1->cancel();
        return false;
    };
    // Three outcomes are told apart: a failure lands in written, a number already present in
    // taken, and a row really added in stored. The toolbar goes to its stored state for the last
    // one only, so in the other cases the user can correct the entry and store again.
    bool taken = false;
    bool stored = false;
    const Outcome written = Outcome::of([&] { stored = packing::storeIfNew(Adodc1->db(), e.hh, insert, &taken); });
    if (!written.done()) {
        // A row begun when the write failed goes before the failure is told.
        if (Adodc1->isAdding())
            Adodc1->cancel();
        cc::ui::show(this, written, QStringLiteral("错误"));
        return false;
    }
    if (taken) {
        refuseDuplicate();
        return false;
    }
    if (!stored)
        return false;
    ui->Toolbar1->enterStoredState();
    return true;
}

void FrmHh::deleteRow()
{
    if (Adodc1->currentRow() < 0)
        return;  // an empty list has no row to delete
    // Read before remove(), while the row is still current, so the question names the row about to
    // go.
    const QString hh = Adodc1->value(QStringLiteral("货号")).toString();
    if (msg::ask(this, QStringLiteral("确实要删除货号【") + hh + QStringLiteral("】吗？")))
        Adodc1->remove();
}

void FrmHh::openQuery() { FrmFindhh::showFor(this, QString(), false, Adodc1->db()); }

void FrmHh::openCurrentRow()
{
    if (Adodc1->currentRow() < 0)
        return;
    // Trimmed because FrmFindhh searches by this text, and an empty number opens it on the whole
    // table.
    const QString hh = Adodc1->value(QStringLiteral("货号")).toString().trimmed();
    FrmFindhh::showFor(this, hh, true, Adodc1->db());
}

void FrmHh::toggleFixes()
{
    // The box is emptied on opening and on closing, so old characters never return. With "AB-"
    // typed in the open box, newEntry() starts the number as "AB-"; after closing it, the number
    // starts empty.
    fixesShown_ = !fixesShown_;
    ui->TxtStr->clear();
    ui->TxtStr->setVisible(fixesShown_);
    ui->CmdStr->setText(fixesShown_ ? QStringLiteral("删除字符") : QStringLiteral("附加字符"));
}

void FrmHh::bucketToggled(bool on)
{
    ui->TxtTong->setEnabled(on);
    // store() passes the price text on whether or not the box is ticked, so a price left behind
    // would travel with a row that has no bucket.
    if (!on)
        ui->TxtTong->clear();
}

bool FrmHh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Txt_Hh) {
        if (event->type() == QEvent::FocusOut) {
            // A box shown meanwhile or the window losing the front is no leaving.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                checkDuplicate();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
            // Moving the focus sends the number box a FocusOut with another reason than the two
            // excluded above, so the duplicate test runs on this path as well. Returning true
            // keeps the key from the box itself.
            ui->TxtBzl->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmHh::closeEvent(QCloseEvent* event)
{
    // Undoes the install() of the constructor before the base class handles the closing.
    WheelPaging::remove(this);
    QWidget::closeEvent(event);
}
