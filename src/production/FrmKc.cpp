#include "production/FrmKc.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/StockOrderStore.h"

using namespace cc;

namespace {
const QString Lines = QStringLiteral("库存生产单");
const QString Memory = QStringLiteral("日常生产信息");
}  // namespace

FrmKc::FrmKc(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmKc"));
    setWindowTitle(QStringLiteral("库存生产单"));
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = new DataFormToolbar(this);
    ui::place(Toolbar1, 0, 0, 12000, 570);
    connect(Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(Toolbar1, &DataFormToolbar::newClicked, this, &FrmKc::newLine);
    connect(Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmKc::deleteLine);
    connect(Toolbar1, &DataFormToolbar::storeClicked, this, &FrmKc::store);

    auto line = [this](const QString& name, const QString& label, int left, int top, int width) {
        auto* l = new QLabel(label, this);
        ui::place(l, left, top + 60, 700, 300);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        ui::place(box, left + 720, top, width, 360);
        return box;
    };
    LabDh = new QLabel(this);
    LabDh->setObjectName(QStringLiteral("LabDh"));
    ui::place(LabDh, 120, 660, 3600, 300);
    TxtPm = line(QStringLiteral("TxtPm"), QStringLiteral("品  名"), 120, 1000, 2400);
    TxtJgh = line(QStringLiteral("TxtJgh"), QStringLiteral("加工户"), 120, 1440, 2400);
    Txtsl = line(QStringLiteral("Txtsl"), QStringLiteral("数  量"), 120, 1880, 1100);
    TxtDw = line(QStringLiteral("TxtDw"), QStringLiteral("单位"), 2000, 1880, 520);
    Txtdj = line(QStringLiteral("Txtdj"), QStringLiteral("单价"), 120, 2320, 1100);
    TxtTc = line(QStringLiteral("TxtTc"), QStringLiteral("提成"), 2000, 2320, 520);
    TxtZg = line(QStringLiteral("TxtZg"), QStringLiteral("主管"), 120, 2760, 2400);
    auto* labBz = new QLabel(QStringLiteral("备  注"), this);
    ui::place(labBz, 120, 3260, 700, 300);
    TxtBz = new QPlainTextEdit(this);
    TxtBz->setObjectName(QStringLiteral("TxtBz"));
    ui::place(TxtBz, 840, 3200, 2400, 700);

    Adodc1 = listSource(this, session.db, Memory, QStringLiteral("Adodc1"));
    Adodc2 = listSource(this, session.db, Lines, QStringLiteral("Adodc2"));
    DataGrid1 = listGrid(this, Adodc1);
    ui::place(DataGrid1, 3500, 1000, 8400, 2900);
    DataGrid2 = new DataGrid(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setSource(Adodc2);
    ui::place(DataGrid2, 0, 4050, 12000, 3000);

    // The remembered households follow typing after the pause, read off the window's thread.
    householdPause_ = new TypingPause(this, [this] { listHouseholds(); });
    householdPause_->watch(TxtPm);
    householdPause_->watch(TxtJgh);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmKc::pickHousehold);

    Adodc2->open(ListQuery::from(Lines).orderBy({QStringLiteral("id")}));
    locked_ = true;
    LockTxt();
    AddDh();
    WheelPaging::install(this);
    resize(ui::px(12000), ui::px(7600));
}

void FrmKc::AddDh()
{
    try {
        number_ = StockOrderStore(Adodc2->db()).draw();
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        number_.clear();
    }
    numberConfirmed_ = false;
    LabDh->setText(QStringLiteral("单号：") + number_);
}

void FrmKc::LockTxt()
{
    for (QWidget* b : std::initializer_list<QWidget*>{TxtPm, TxtJgh, Txtsl, TxtDw, Txtdj, TxtTc, TxtZg, TxtBz})
        b->setEnabled(!locked_);
}

void FrmKc::Set_Empty()
{
    for (QLineEdit* b : {TxtPm, TxtJgh, Txtsl, TxtDw, Txtdj, TxtTc})
        b->clear();
    TxtBz->clear();
}

void FrmKc::newLine()
{
    locked_ = false;
    LockTxt();
    Set_Empty();
    TxtPm->setFocus();
    Toolbar1->enterNewState();
}

void FrmKc::store()
{
    StockOrderEntry e{TxtPm->text(), TxtJgh->text(), Txtsl->text(),  TxtDw->text(),
                      Txtdj->text(), TxtTc->text(),  TxtZg->text(),  TxtBz->toPlainText()};
    if (const auto missing = StockOrderStore::firstMissing(e)) {
        QLineEdit* boxes[] = {TxtPm, TxtJgh, Txtsl, TxtDw, Txtdj, TxtZg, TxtTc};
        msg::box(this, StockOrderStore::missingMessage(*missing),
                 *missing == StockField::Unit ? msg::Icon::None : msg::Icon::Exclamation);
        boxes[int(*missing)]->setFocus();
        return;
    }
    StockOrderStore::Stored stored;
    try {
        stored = StockOrderStore(Adodc2->db()).store(number_, e, numberConfirmed_);
    } catch (const DbError& err) {
        msg::dbError(this, err, QStringLiteral("错误"));
        return;
    }
    const QString shown = number_;
    number_ = stored.number;
    numberConfirmed_ = true;
    LabDh->setText(QStringLiteral("单号：") + number_);
    if (number_ != shown)
        msg::info(this, QStringLiteral("单号") + shown + QStringLiteral("已被其他用户使用，本单改用单号") + number_ +
                            QStringLiteral("！"));
    Toolbar1->enterStoredState();
    // The new line shows at the end of the list.
    Adodc2->requery();
    Adodc2->moveLast();
}

void FrmKc::deleteLine()
{
    const int row = Adodc2->currentRow();
    if (row < 0)
        return;
    // A line issued on a voucher has its payable booked: it stays.
    if (Adodc2->value(row, QStringLiteral("是否开单")).toInt() == 1) {
        msg::critical(this, StockOrderStore::IssuedMessage);
        return;
    }
    if (!msg::ask(this, DeleteQuestion))
        return;
    StockOrderStore::Removal r;
    try {
        r = StockOrderStore(Adodc2->db()).remove(Adodc2->rowId(row));
    } catch (const DbError& err) {
        msg::dbError(this, err, QStringLiteral("错误"));
        return;
    }
    if (r == StockOrderStore::Removal::Issued)
        msg::critical(this, StockOrderStore::IssuedMessage);
    Adodc2->requery();
}

void FrmKc::listHouseholds()
{
    QVariantList params;
    const QString household = Adodc1->db().contains(QStringLiteral("加工户"), TxtJgh->text(), params);
    Adodc1->openLater(ListQuery::from(Memory)
                          .select({QStringLiteral("货号"), QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("提成"),
                              QStringLiteral("加工户"), QStringLiteral("备注")})
                     .where(QStringLiteral("货号 = ?"), {TxtPm->text()})
                     .where(household, params)
                     .distinct());
}

void FrmKc::pickHousehold(int row)
{
    if (row < 0 || !TxtJgh->isEnabled())
        return;
    // Read before the boxes change: the household's change lists anew.
    QStringList v;
    for (const char* c : {"加工户", "单价", "单位", "提成", "备注"})
        v << Adodc1->value(row, QString::fromUtf8(c)).toString().trimmed();
    TxtJgh->setText(v[0]);
    Txtdj->setText(v[1]);
    TxtDw->setText(v[2]);
    TxtTc->setText(v[3]);
    TxtBz->setPlainText(v[4]);
    Txtsl->setFocus();
}

void FrmKc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int lookupWidth = width() - DataGrid1->x() - ui::px(150);
    if (lookupWidth > 0)
        DataGrid1->resize(lookupWidth, DataGrid1->height());
    const int w = width() - ui::px(150), h = height() - DataGrid2->y() - ui::px(550);
    if (w > 0 && h > 0)
        DataGrid2->resize(w, h);
    Toolbar1->resize(width(), Toolbar1->height());
}
