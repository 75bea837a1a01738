#include "masterdata/FrmFindhh.h"

#include <QSignalBlocker>

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "datacontrols/DataNavigator.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "masterdata/Boxes.h"

using namespace cc;
using masterdata::labelledBox;

namespace {
QPointer<FrmFindhh> openDialog;
}  // namespace

FrmFindhh* FrmFindhh::instance() { return openDialog.data(); }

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
        dlg->TxtHh->setText(wanted);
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

FrmFindhh::FrmFindhh(QWidget* parent, const Db& db) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmFindhh"));
    setWindowTitle(QStringLiteral("修改明细"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(7400), ui::px(5600));

    TxtHh = labelledBox(this, QStringLiteral("TxtHh"), QStringLiteral("货  号"), 240, 240, 2400);
    masterdata::markKeyBox(TxtHh);
    LabFind = new QLabel(QStringLiteral("请输入要查询的货号后按“Enter”键！"), this);
    LabFind->setObjectName(QStringLiteral("LabFind"));
    ui::place(LabFind, 3700, 280, 3500, 255);
    TxtBzl = labelledBox(this, QStringLiteral("TxtBzl"), QStringLiteral("包装率："), 240, 720, 2400);
    TxtNbz = labelledBox(this, QStringLiteral("TxtNbz"), QStringLiteral("内包装："), 240, 1140, 2400);
    Txtdw = labelledBox(this, QStringLiteral("Txtdw"), QStringLiteral("单  位："), 240, 1560, 2400);
    Txtcm1 = labelledBox(this, QStringLiteral("Txtcm1"), QStringLiteral("尺  码："), 240, 1980, 700);
    Txtcm2 = labelledBox(this, QStringLiteral("Txtcm2"), QStringLiteral("×"), 1840, 1980, 700, 250);
    Txtcm3 = labelledBox(this, QStringLiteral("Txtcm3"), QStringLiteral("×"), 2790, 1980, 700, 250);
    masterdata::label(this, QStringLiteral("CM"), 3790, 1980, 400);
    Txtmz = labelledBox(this, QStringLiteral("Txtmz"), QStringLiteral("毛  重："), 3900, 720, 1500);
    masterdata::label(this, QStringLiteral("公斤/件"), 6360, 720);
    Txtjz = labelledBox(this, QStringLiteral("Txtjz"), QStringLiteral("净  重："), 3900, 1140, 1500);
    masterdata::label(this, QStringLiteral("公斤/件"), 6360, 1140);
    Check1 = new QCheckBox(QStringLiteral("含桶"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::place(Check1, 3900, 1560, 800, 315);
    TxtTong = labelledBox(this, QStringLiteral("TxtTong"), QStringLiteral("单  价："), 4800, 1560, 1400, 800);
    TxtFzr1 = labelledBox(this, QStringLiteral("TxtFzr1"), QStringLiteral("负责人："), 240, 2400, 1100);
    TxtFzr2 = labelledBox(this, QStringLiteral("TxtFzr2"), QString(), 2300, 2400, 1100, 50);
    TxtFzr3 = labelledBox(this, QStringLiteral("TxtFzr3"), QString(), 3500, 2400, 1100, 50);
    Txtbz = labelledBox(this, QStringLiteral("Txtbz"), QStringLiteral("备  注："), 240, 2820, 5700);

    Adodc1 = listSource(this, db, QStringLiteral("包装明细"), QStringLiteral("Adodc1"));
    Adodc1->bind(TxtBzl, QStringLiteral("包装率"));
    Adodc1->bind(TxtNbz, QStringLiteral("内包装"));
    Adodc1->bind(Txtdw, QStringLiteral("单位"));
    Adodc1->bind(Txtcm1, QStringLiteral("尺码1"));
    Adodc1->bind(Txtcm2, QStringLiteral("尺码2"));
    Adodc1->bind(Txtcm3, QStringLiteral("尺码3"));
    Adodc1->bind(Txtmz, QStringLiteral("毛重"));
    Adodc1->bind(Txtjz, QStringLiteral("净重"));
    Adodc1->bind(Check1, QStringLiteral("桶"));
    Adodc1->bind(TxtTong, QStringLiteral("桶单价"));
    Adodc1->bind(TxtFzr1, QStringLiteral("负责人1"));
    Adodc1->bind(TxtFzr2, QStringLiteral("负责人2"));
    Adodc1->bind(TxtFzr3, QStringLiteral("负责人3"));
    Adodc1->bind(Txtbz, QStringLiteral("备注"));
    // Moving to another row (the navigation bar, a new search) with edits
    // pending asks first instead of storing them unseen.
    Adodc1->askBeforeLeaving(this);
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { rowShown(); });

    Nav = new DataNavigator(Adodc1, this);
    Nav->setObjectName(QStringLiteral("Nav"));
    ui::place(Nav, 240, 3360, 6900, 375);

    auto button = [this](const QString& name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        ui::place(b, left, 4200, 1500, 495);
        return b;
    };
    CmdFind = button(QStringLiteral("CmdFind"), QStringLiteral(" 查 询"), 240);
    CmdEdit = button(QStringLiteral("CmdEdit"), QStringLiteral(" 修 改"), 1960);
    CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral(" 删 除"), 3680);
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral(" 确 定"), 5400);
    connect(CmdFind, &QPushButton::clicked, this, &FrmFindhh::find);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmFindhh::editOrStore);
    connect(CmdDel, &QPushButton::clicked, this, &FrmFindhh::deleteRow);
    connect(CmdExit, &QPushButton::clicked, this, &FrmFindhh::leave);
    connect(TxtHh, &QLineEdit::returnPressed, this, &FrmFindhh::find);
    // Unticking 含桶 empties the bucket price, so a row without buckets is
    // stored without one.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        TxtTong->setEnabled(on);
        if (!on)
            TxtTong->clear();
    });

    for (QLineEdit* box : {TxtHh, TxtBzl, TxtNbz, Txtdw, Txtmz, Txtjz, TxtTong, TxtFzr1, TxtFzr2, TxtFzr3, Txtbz})
        box->installEventFilter(this);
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
    if (!Adodc1->open(ListQuery::from(QStringLiteral("包装明细"))
                          .where(QStringLiteral("货号 = ?"), {hh.trimmed()})
                          .orderBy({QStringLiteral("id")})))
        return;
    const int n = Adodc1->count();
    LabFind->setText(n > 0 ? QStringLiteral("查询到") + QString::number(n) + QStringLiteral("条记录！")
                           : QStringLiteral("在数据库中未查询到任何记录！"));
    showCount();
}

void FrmFindhh::find() { search(TxtHh->text()); }

void FrmFindhh::showCount()
{
    Nav->setCaption(QStringLiteral("共检索到 ") + QString::number(Adodc1->count()) + QStringLiteral(" 条记录！"));
}

void FrmFindhh::rowShown()
{
    // The item number box is the search input: it shows the row's number
    // but is written to the row only when an edit is stored.
    if (Adodc1->currentRow() >= 0)
        TxtHh->setText(Adodc1->value(QStringLiteral("货号")).toString());
    TxtTong->setEnabled(editing_ && Check1->isChecked());
}

void FrmFindhh::setEditing(bool on)
{
    editing_ = on;
    CmdEdit->setText(on ? QStringLiteral(" 保 存") : QStringLiteral(" 修 改"));
    for (QLineEdit* box : {TxtBzl, TxtNbz, Txtdw, Txtcm1, Txtcm2, Txtcm3, Txtmz, Txtjz, TxtTong, TxtFzr1, TxtFzr2,
                           TxtFzr3, Txtbz})
        box->setReadOnly(!on);
    Check1->setEnabled(on);
    TxtTong->setEnabled(on && Check1->isChecked());
}

void FrmFindhh::editOrStore()
{
    if (!editing_) {
        if (Adodc1->currentRow() < 0)
            return;  // nothing found: no row to edit
        setEditing(true);
        return;
    }
    const QString hh = TxtHh->text().trimmed();
    if (Adodc1->currentRow() >= 0 && hh != Adodc1->value(QStringLiteral("货号")).toString())
        Adodc1->setValue(QStringLiteral("货号"), hh);
    if (Adodc1->store())
        setEditing(false);
}

void FrmFindhh::deleteRow()
{
    if (Adodc1->currentRow() < 0)
        return;
    if (!msg::ask(this, QStringLiteral("确实要删除此记录吗？")))
        return;
    if (Adodc1->isDirty())
        Adodc1->cancel();
    if (Adodc1->remove()) {
        // The boxes are emptied, not filled with the row that followed: the
        // navigation bar shows it when asked. Quietly, so that the emptied
        // boxes are no edit of that row.
        for (QLineEdit* b : {TxtHh, TxtBzl, TxtNbz, Txtdw, Txtcm1, Txtcm2, Txtcm3, Txtmz, Txtjz, TxtTong, TxtFzr1, TxtFzr2,
                             TxtFzr3, Txtbz}) {
            const QSignalBlocker quiet(b);
            b->clear();
        }
        {
            const QSignalBlocker quiet(Check1);
            Check1->setChecked(false);
        }
        TxtTong->setEnabled(false);
        showCount();
    }
}

bool FrmFindhh::settleEdits()
{
    if (!editing_)
        return true;
    if (msg::ask(this, RecordSource::LeaveQuestion)) {
        const QString hh = TxtHh->text().trimmed();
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
    leaving_ = true;
    close();
}

void FrmFindhh::closeEvent(QCloseEvent* event)
{
    // The close box asks about unstored edits as " 确 定" does.
    if (!leaving_ && !settleEdits()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool FrmFindhh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QLineEdit> guard(box);
            const bool itemNumber = box == TxtHh;
            QTimer::singleShot(0, box, [guard, itemNumber] {
                if (!guard)
                    return;
                if (itemNumber)
                    guard->setSelection(0, qMax(0, guard->text().size() - 2));
                else
                    guard->selectAll();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
