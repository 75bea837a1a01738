/*
 * Finds, shows, edits and deletes rows of 包装明细 in a dialog that showFor creates or reuses. Adodc1
 * holds the rows found and feeds the bound boxes, while the item number box is unbound and copied
 * to the row by hand. editing_ decides whether the bound boxes accept input and whether leaving
 * asks about edits. The exit button, the close box and Escape all end in closeEvent.
 */
#include "masterdata/FrmFindhh.h"

#include <QSignalBlocker>

#include <QCloseEvent>
#include <QTimer>

#include "datacontrols/DataNavigator.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "ui_FrmFindhh.h"

using namespace cc;

namespace {
// Becomes null by itself when the dialog is deleted on closing, so the next showFor builds a new
// one.
QPointer<FrmFindhh> openDialog;
}  // namespace

FrmFindhh* FrmFindhh::instance() { return openDialog.data(); }

// parent, modal and db count only when a dialog is created; one already open keeps its own and
// just gets the new search. A blank hh lists every row.
FrmFindhh* FrmFindhh::showFor(QWidget* parent, const QString& hh, bool modal, const Db& db)
{
    FrmFindhh* dlg = openDialog.data();
    const bool fresh = !dlg;
    if (fresh) {
        dlg = new FrmFindhh(parent, db);
        openDialog = dlg;
    }
    const QString wanted = hh.trimmed();
    if (wanted.isEmpty()) {
        dlg->loadAll();
    } else {
        dlg->ui->TxtHh->setText(wanted);
        dlg->search(wanted);
    }
    if (fresh && modal)
        ui::showModal(dlg);
    else
        dlg->show();
    dlg->raise();
    dlg->activateWindow();
    return dlg;
}

FrmFindhh::FrmFindhh(QWidget* parent, const Db& db)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::FrmFindhh>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);

    Adodc1 = listSource(this, db, QStringLiteral("包装明细"), QStringLiteral("Adodc1"));
    Adodc1->bind(ui->TxtBzl, QStringLiteral("包装率"));
    Adodc1->bind(ui->TxtNbz, QStringLiteral("内包装"));
    Adodc1->bind(ui->Txtdw, QStringLiteral("单位"));
    Adodc1->bind(ui->Txtcm1, QStringLiteral("尺码1"));
    Adodc1->bind(ui->Txtcm2, QStringLiteral("尺码2"));
    Adodc1->bind(ui->Txtcm3, QStringLiteral("尺码3"));
    Adodc1->bind(ui->Txtmz, QStringLiteral("毛重"));
    Adodc1->bind(ui->Txtjz, QStringLiteral("净重"));
    Adodc1->bind(ui->Check1, QStringLiteral("桶"));
    Adodc1->bind(ui->TxtTong, QStringLiteral("桶单价"));
    Adodc1->bind(ui->TxtFzr1, QStringLiteral("负责人1"));
    Adodc1->bind(ui->TxtFzr2, QStringLiteral("负责人2"));
    Adodc1->bind(ui->TxtFzr3, QStringLiteral("负责人3"));
    Adodc1->bind(ui->Txtbz, QStringLiteral("备注"));
    // Moving to another row (the navigation bar, a new search) with edits
    // pending asks first instead of storing them unseen.
    Adodc1->askBeforeLeaving(this);
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { rowShown(); });

    ui->Nav->setSource(Adodc1);

    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmFindhh::find);
    connect(ui->CmdEdit, &QPushButton::clicked, this, &FrmFindhh::editOrStore);
    connect(ui->CmdDel, &QPushButton::clicked, this, &FrmFindhh::deleteRow);
    connect(ui->CmdExit, &QPushButton::clicked, this, &FrmFindhh::leave);
    connect(ui->TxtHh, &QLineEdit::returnPressed, this, &FrmFindhh::find);
    // Unticking 含桶 empties the bucket price, so a row without buckets is
    // stored without one.
    connect(ui->Check1, &QCheckBox::clicked, this, [this](bool on) {
        // Hangs on clicked, which setChecked in code does not emit, so showing a row without
        // buckets clears nothing.
        ui->TxtTong->setEnabled(on);
        if (!on)
            ui->TxtTong->clear();
    });

    for (QLineEdit* box : {ui->TxtHh, ui->TxtBzl, ui->TxtNbz, ui->Txtdw, ui->Txtmz, ui->Txtjz, ui->TxtTong, ui->TxtFzr1,
                           ui->TxtFzr2, ui->TxtFzr3, ui->Txtbz})
        box->installEventFilter(this);
    // Starts read-only; only CmdEdit opens the boxes for typing.
    setEditing(false);
}

FrmFindhh::~FrmFindhh() = default;

void FrmFindhh::loadAll()
{
    Adodc1->open(ListQuery::from(QStringLiteral("包装明细")).orderBy({QStringLiteral("id")}));
    showCount();
}

void FrmFindhh::search(const QString& hh)
{
    // When the open fails, both the result text and the caption stay as they were.
    if (!Adodc1->open(ListQuery::from(QStringLiteral("包装明细"))
                          .where(QStringLiteral("货号 = ?"), {hh.trimmed()})
                          .orderBy({QStringLiteral("id")})))
        return;
    const int n = Adodc1->count();
    ui->LabFind->setText(n > 0 ? QStringLiteral("查询到") + QString::number(n) + QStringLiteral("条记录！")
                           : QStringLiteral("在数据库中未查询到任何记录！"));
    showCount();
}

void FrmFindhh::find() { search(ui->TxtHh->text()); }

void FrmFindhh::showCount()
{
    ui->Nav->setCaption(QStringLiteral("共检索到 ") + QString::number(Adodc1->count()) + QStringLiteral(" 条记录！"));
}

void FrmFindhh::rowShown()
{
    // The item number box is the search input: it shows the row's number
    // but is written to the row only when an edit is stored.
    if (Adodc1->currentRow() >= 0)
        ui->TxtHh->setText(Adodc1->value(QStringLiteral("货号")).toString());
    // Runs on every row change, since the tick that governs the bucket price may differ from row
    // to row.
    ui->TxtTong->setEnabled(editing_ && ui->Check1->isChecked());
}

// Text boxes turn read-only, so their text can still be selected and copied; a check box has no
// such state and is disabled. TxtHh is left out because it must accept a search at any time.
void FrmFindhh::setEditing(bool on)
{
    editing_ = on;
    ui->CmdEdit->setText(on ? QStringLiteral(" 保 存") : QStringLiteral(" 修 改"));
    for (QLineEdit* box : {ui->TxtBzl, ui->TxtNbz, ui->Txtdw, ui->Txtcm1, ui->Txtcm2, ui->Txtcm3, ui->Txtmz, ui->Txtjz,
                           ui->TxtTong, ui->TxtFzr1, ui->TxtFzr2, ui->TxtFzr3, ui->Txtbz})
        box->setReadOnly(!on);
    ui->Check1->setEnabled(on);
    ui->TxtTong->setEnabled(on && ui->Check1->isChecked());
}

// One button, two steps: the first click opens the current row for editing, the next stores it.
void FrmFindhh::editOrStore()
{
    if (!editing_) {
        if (Adodc1->currentRow() < 0)
            return;  // nothing found: no row to edit
        setEditing(true);
        return;
    }
    const QString hh = ui->TxtHh->text().trimmed();
    // TxtHh is not bound to the row, so a changed number is set here, before store.
    if (Adodc1->currentRow() >= 0 && hh != Adodc1->value(QStringLiteral("货号")).toString())
        Adodc1->setValue(QStringLiteral("货号"), hh);
    // A failed store stays in edit mode with the button still offering to save.
    if (Adodc1->store())
        setEditing(false);
}

void FrmFindhh::deleteRow()
{
    if (Adodc1->currentRow() < 0)
        return;
    if (!msg::ask(this, QStringLiteral("确实要删除此记录吗？")))
        return;
    // Edits of a row about to be deleted are dropped, not stored.
    if (Adodc1->isDirty())
        Adodc1->cancel();
    if (Adodc1->remove()) {
        // The boxes are emptied, not filled with the row that followed: the
        // navigation bar shows it when asked. Quietly, so that the emptied
        // boxes are no edit of that row.
        for (QLineEdit* b : {ui->TxtHh, ui->TxtBzl, ui->TxtNbz, ui->Txtdw, ui->Txtcm1, ui->Txtcm2, ui->Txtcm3,
                             ui->Txtmz, ui->Txtjz, ui->TxtTong, ui->TxtFzr1, ui->TxtFzr2, ui->TxtFzr3, ui->Txtbz}) {
            const QSignalBlocker quiet(b);
            b->clear();
        }
        {
            const QSignalBlocker quiet(ui->Check1);
            ui->Check1->setChecked(false);
        }
        // With its signals blocked, and clicked not sent for changes in code, the check box cannot
        // disable the price box itself.
        ui->TxtTong->setEnabled(false);
        showCount();
    }
}

// Returns true when the dialog may go on closing: nothing was being edited, the edits were stored,
// or the user chose to drop them. Only a failed store returns false, and edit mode then remains.
bool FrmFindhh::settleEdits()
{
    if (!editing_)
        return true;
    if (msg::ask(this, RecordSource::LeaveQuestion)) {
        const QString hh = ui->TxtHh->text().trimmed();
        if (Adodc1->currentRow() >= 0 && hh != Adodc1->value(QStringLiteral("货号")).toString())
            Adodc1->setValue(QStringLiteral("货号"), hh);
        if (!Adodc1->store())
            return false;
    } else {
        Adodc1->cancel();
    }
    setEditing(false);
    return true;
}

void FrmFindhh::leave()
{
    if (!settleEdits())
        return;
    // Tells closeEvent that the question has been settled, so that close does not raise it again.
    leaving_ = true;
    close();
}

void FrmFindhh::closeEvent(QCloseEvent* event)
{
    // The close box asks about unstored edits as " 确 定" does.
    if (!leaving_ && !settleEdits()) {
        // Ignoring the event keeps the dialog open, and with it the edits that could not be
        // stored.
        event->ignore();
        return;
    }
    // QDialog's own handler would call reject, which here calls close again.
    QWidget::closeEvent(event);
}

// Escape arrives here. Closing instead of just hiding sends it through closeEvent, and so through
// the question about unstored edits.
void FrmFindhh::reject() { close(); }

bool FrmFindhh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QLineEdit> guard(box);
            const bool itemNumber = box == ui->TxtHh;
            QTimer::singleShot(0, box, [guard, itemNumber] {
                if (!guard)
                    return;
                // Leaves the last two characters unselected: "AB1234" selects "AB12", so typing
                // replaces the front and keeps "34". With two characters or fewer the length is 0
                // and nothing is selected.
                if (itemNumber)
                    guard->setSelection(0, qMax(0, guard->text().size() - 2));
                else
                    guard->selectAll();
            });
        }
    }
    // The focus event itself is passed on, so the box still handles it normally.
    return QWidget::eventFilter(watched, event);
}
