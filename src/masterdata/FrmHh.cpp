#include "masterdata/FrmHh.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "masterdata/Boxes.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/PackingStore.h"

using namespace cc;
using masterdata::labelledBox;

namespace {
// The grid's columns: the packaging row without the consignment price.
const QStringList GridColumns{
    QStringLiteral("产品编号"), QStringLiteral("货号"),   QStringLiteral("内包装"),  QStringLiteral("包装率"),
    QStringLiteral("单位"),     QStringLiteral("毛重"),   QStringLiteral("净重"),    QStringLiteral("尺码1"),
    QStringLiteral("尺码2"),    QStringLiteral("尺码3"),  QStringLiteral("桶"),      QStringLiteral("桶单价"),
    QStringLiteral("负责人1"),  QStringLiteral("负责人2"), QStringLiteral("负责人3"), QStringLiteral("备注"),
    QStringLiteral("id")};
constexpr int GridTop = 3700;
}  // namespace

FrmHh::FrmHh(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHh"));
    setWindowTitle(QStringLiteral("包装资料设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    Adodc1 = listSource(this, session.db, QStringLiteral("包装明细"), QStringLiteral("Adodc1"));
    DataGrid1->setSource(Adodc1);
    DataGrid1->setShownColumns(GridColumns);
    DataGrid1->column(QStringLiteral("桶")).setCaption(QStringLiteral("含桶"));
    // Stored order; the identity keeps it the same on every engine.
    Adodc1->open(ListQuery::from(QStringLiteral("包装明细")).orderBy({QStringLiteral("id")}));

    connect(Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(Toolbar1, &DataFormToolbar::newClicked, this, &FrmHh::newEntry);
    connect(Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmHh::deleteRow);
    connect(Toolbar1, &DataFormToolbar::queryClicked, this, &FrmHh::openQuery);
    connect(Toolbar1, &DataFormToolbar::storeClicked, this, [this] { store(); });
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { openCurrentRow(); });
    connect(Check1, &QCheckBox::toggled, this, &FrmHh::bucketToggled);
    connect(CmdStr, &QPushButton::clicked, this, &FrmHh::toggleFixes);
    Txt_Hh->installEventFilter(this);

    WheelPaging::install(this);
}

FrmHh::~FrmHh() = default;

void FrmHh::buildControls()
{
    Toolbar1 = new DataFormToolbar(this);
    Toolbar1->setGeometry(0, 0, ui::px(12000), ui::px(420));

    constexpr int col1 = 240, col2 = 4200, col3 = 8160;
    Txt_Hh = labelledBox(this, QStringLiteral("Txt_Hh"), QStringLiteral("货  号："), col1, 600, 2400);
    masterdata::markKeyBox(Txt_Hh);
    TxtBzl = labelledBox(this, QStringLiteral("TxtBzl"), QStringLiteral("包装率："), col1, 1050, 2400);
    TxtNbz = labelledBox(this, QStringLiteral("TxtNbz"), QStringLiteral("内包装："), col1, 1500, 2400);
    Txtdw = labelledBox(this, QStringLiteral("Txtdw"), QStringLiteral("单  位："), col1, 1950, 2400);
    Txtmz = labelledBox(this, QStringLiteral("Txtmz"), QStringLiteral("毛  重："), col2, 600, 1800);
    masterdata::label(this, QStringLiteral("公斤/件"), col2 + 2760, 600);
    Txtjz = labelledBox(this, QStringLiteral("Txtjz"), QStringLiteral("净  重："), col2, 1050, 1800);
    masterdata::label(this, QStringLiteral("公斤/件"), col2 + 2760, 1050);
    Txtcm1 = labelledBox(this, QStringLiteral("Txtcm1"), QStringLiteral("尺  码："), col2, 1500, 700);
    Txtcm2 = labelledBox(this, QStringLiteral("Txtcm2"), QStringLiteral("×"), col2 + 1600, 1500, 700, 250);
    Txtcm3 = labelledBox(this, QStringLiteral("Txtcm3"), QStringLiteral("×"), col2 + 2550, 1500, 700, 250);
    masterdata::label(this, QStringLiteral("CM"), col2 + 3550, 1500, 400);
    Check1 = new QCheckBox(QStringLiteral("含桶"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::place(Check1, col2, 1950, 800, 315);
    TxtTong = labelledBox(this, QStringLiteral("TxtTong"), QStringLiteral("单  价："), col2 + 900, 1950, 1500, 800);
    TxtTong->setEnabled(false);
    TxtFzr1 = labelledBox(this, QStringLiteral("TxtFzr1"), QStringLiteral("负责人："), col3, 600, 800);
    TxtFzr2 = labelledBox(this, QStringLiteral("TxtFzr2"), QString(), col3 + 1750, 600, 800, 50);
    TxtFzr3 = labelledBox(this, QStringLiteral("TxtFzr3"), QString(), col3 + 2650, 600, 800, 50);
    Txtbz = labelledBox(this, QStringLiteral("Txtbz"), QStringLiteral("备  注："), col3, 1050, 2600);
    CmdStr = new QPushButton(QStringLiteral("附加字符"), this);
    CmdStr->setObjectName(QStringLiteral("CmdStr"));
    ui::place(CmdStr, col1, 2500, 1100, 375);
    TxtStr = new QLineEdit(this);
    TxtStr->setObjectName(QStringLiteral("TxtStr"));
    ui::place(TxtStr, col1 + 1200, 2530, 1200, 315);
    TxtStr->hide();

    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    ui::place(DataGrid1, 60, GridTop, 11800, 4000);
}

void FrmHh::newEntry()
{
    pendingCheck_ = true;
    // The other boxes keep their text: a row like the last one is entered by
    // changing a few boxes.
    Txt_Hh->setText(fixesShown_ ? TxtStr->text() : QString());
    Txt_Hh->setFocus();
    Toolbar1->enterNewState();
}

void FrmHh::refuseDuplicate()
{
    msg::critical(this, packing::DuplicateMessage);
    Txt_Hh->clear();
    Txt_Hh->setFocus();
    pendingCheck_ = true;
}

void FrmHh::checkDuplicate()
{
    if (!pendingCheck_ || Txt_Hh->text().trimmed().isEmpty())
        return;
    try {
        if (packing::exists(Adodc1->db(), Txt_Hh->text()))
            refuseDuplicate();
        else
            pendingCheck_ = false;
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
    }
}

bool FrmHh::store()
{
    if (Txt_Hh->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请录入货号！"));
        Txt_Hh->setFocus();
        return false;
    }
    if (TxtBzl->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请录入包装率！"));
        TxtBzl->setFocus();
        return false;
    }
    if (Check1->isChecked() && TxtTong->text().trimmed().isEmpty()) {
        msg::critical(this, QStringLiteral("请输入桶单价！"));
        TxtTong->setFocus();
        return false;
    }
    packing::Entry e;
    e.hh = Txt_Hh->text();
    e.bzl = TxtBzl->text();
    e.nbz = TxtNbz->text();
    e.dw = Txtdw->text();
    e.mz = Txtmz->text();
    e.jz = Txtjz->text();
    e.cm1 = Txtcm1->text();
    e.cm2 = Txtcm2->text();
    e.cm3 = Txtcm3->text();
    e.tong = Check1->isChecked();
    e.tongPrice = TxtTong->text();
    e.fzr1 = TxtFzr1->text();
    e.fzr2 = TxtFzr2->text();
    e.fzr3 = TxtFzr3->text();
    e.bz = Txtbz->text();
    QVariantMap values;
    try {
        values = packing::newRowValues(e);
    } catch (const DbError& err) {
        msg::critical(this, err.boxText(), QStringLiteral("错误"));
        return false;
    }

    // The store repeats the duplicate test inside its own transaction: a
    // toolbar click does not take the focus from the item number box, and
    // another workstation may have added the number since it was left.
    bool taken = false;
    bool stored = false;
    try {
        stored = packing::storeIfNew(
            Adodc1->db(), e.hh,
            [&] {
                Adodc1->addNew();
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    Adodc1->setValue(it.key(), it.value());
                if (Adodc1->store())
                    return true;
                Adodc1->cancel();
                return false;
            },
            &taken);
    } catch (const DbError& err) {
        if (Adodc1->isAdding())
            Adodc1->cancel();
        msg::critical(this, err.boxText(), QStringLiteral("错误"));
        return false;
    }
    if (taken) {
        refuseDuplicate();
        return false;
    }
    if (!stored)
        return false;
    Toolbar1->enterStoredState();
    return true;
}

void FrmHh::deleteRow()
{
    if (Adodc1->currentRow() < 0)
        return;  // an empty list has no row to delete
    const QString hh = Adodc1->value(QStringLiteral("货号")).toString();
    if (msg::ask(this, QStringLiteral("确实要删除货号【") + hh + QStringLiteral("】吗？")))
        Adodc1->remove();
}

void FrmHh::openQuery() { FrmFindhh::showFor(this, QString(), false, Adodc1->db()); }

void FrmHh::openCurrentRow()
{
    if (Adodc1->currentRow() < 0)
        return;
    const QString hh = Adodc1->value(QStringLiteral("货号")).toString().trimmed();
    FrmFindhh::showFor(this, hh, true, Adodc1->db());
}

void FrmHh::toggleFixes()
{
    fixesShown_ = !fixesShown_;
    TxtStr->clear();
    TxtStr->setVisible(fixesShown_);
    CmdStr->setText(fixesShown_ ? QStringLiteral("删除字符") : QStringLiteral("附加字符"));
}

void FrmHh::bucketToggled(bool on)
{
    TxtTong->setEnabled(on);
    if (!on)
        TxtTong->clear();
}

bool FrmHh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_Hh) {
        if (event->type() == QEvent::FocusOut) {
            // A box shown meanwhile or the window losing the front is no leaving.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                checkDuplicate();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
            TxtBzl->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmHh::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(180);
    const int h = height() - ui::px(3850);
    if (w > 0 && h > 0)
        DataGrid1->setGeometry(ui::px(60), ui::px(GridTop), w, h);
}

void FrmHh::closeEvent(QCloseEvent* event)
{
    WheelPaging::remove(this);
    QWidget::closeEvent(event);
}
