#include "production/FrmSczz.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/Db.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmScmxz.h"
#include "shell/WindowRegistry.h"
#include "production/ProductionStore.h"
#include "sales/OrderStore.h"

using namespace cc;

FrmSczz::FrmSczz(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmSczz"));
    setWindowTitle(QStringLiteral("生产总账"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* l1 = new QLabel(QStringLiteral("单号："), this);
    ui::place(l1, 120, 165, 700, 270);
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    ui::place(Txt, 800, 120, 1800, 330);
    auto* l2 = new QLabel(QStringLiteral("货号："), this);
    ui::place(l2, 2800, 165, 700, 270);
    TxtHh = new QLineEdit(this);
    TxtHh->setObjectName(QStringLiteral("TxtHh"));
    ui::place(TxtHh, 3480, 120, 1800, 330);
    Opt1 = new QRadioButton(QStringLiteral("全部"), this);
    Opt2 = new QRadioButton(QStringLiteral("已完工"), this);
    Opt3 = new QRadioButton(QStringLiteral("未完工"), this);
    int left = 5500;
    for (auto [o, name] : {std::pair{Opt1, "Opt1"}, std::pair{Opt2, "Opt2"}, std::pair{Opt3, "Opt3"}}) {
        o->setObjectName(QString::fromLatin1(name));
        ui::place(o, left, 120, 1100, 330);
        left += 1200;
        connect(o, &QRadioButton::clicked, this, &FrmSczz::optionsChanged);
    }
    Opt1->setChecked(true);
    CmdAdd = new QPushButton(QStringLiteral("下 账"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    ui::place(CmdAdd, 9300, 60, 1100, 420);
    CmdDel = new QPushButton(QStringLiteral("删除多余项"), this);
    CmdDel->setObjectName(QStringLiteral("CmdDel"));
    CmdDel->hide();
    CmdExit = new QPushButton(QStringLiteral(" 关 闭"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    ui::place(CmdExit, 10600, 60, 1100, 420);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产总账"));
    DataGrid3 = listGrid(this, Adodc1, QStringLiteral("DataGrid3"));
    DataGrid3->setToolTip(QStringLiteral("按键盘上的Delete建删除选中项"));
    DataGrid3->setShownColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("客户名称"),
                                QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单位"),
                                QStringLiteral("完工"), QStringLiteral("备注")});
    DataGrid3->column(QStringLiteral("数量")).displayFormat(QStringLiteral("0"));
    DataGrid3->column(QStringLiteral("客户名称")).width(CompanyNameTwips);
    ui::place(DataGrid3, 0, 600, 12000, 7000);
    DataGrid3->installEventFilter(this);

    // The boxes' filters run once typing pauses, read off the window's thread.
    filter_ = new TypingPause(this, [this] { listLines(withItem_); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] {
        filter_->flush();  // the list of the text typed, not of an older one
        if (Adodc1->count() == 1)
            post(0, false);
    });
    connect(DataGrid3, &DataGrid::rowDoubleClicked, this, [this](int row) { post(row, true); });
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdDel, &QPushButton::clicked, this, [this] {
        if (Adodc1->currentRow() >= 0)
            Adodc1->remove();
    });
    connect(Txt, &QLineEdit::textChanged, this, [this] {
        withItem_ = false;
        filter_->typed();
    });
    connect(TxtHh, &QLineEdit::textChanged, this, [this] {
        withItem_ = true;
        filter_->typed();
    });
    Txt->installEventFilter(this);
    TxtHh->installEventFilter(this);

    resize(ui::px(12200), ui::px(8300));
    Adodc1->open(ListQuery::from(QStringLiteral("生产总账")).orderBy({QStringLiteral("id")}));
    WheelPaging::install(this);
}

void FrmSczz::optionsChanged()
{
    if (Opt1->isChecked())
        Str.clear();
    else if (Opt2->isChecked())
        Str = QStringLiteral("完工 = 1");
    else if (Opt3->isChecked())
        Str = QStringLiteral("完工 = 0");
    withItem_ = false;
    listLines(false);
}

void FrmSczz::listLines(bool withItem)
{
    QVariantList params;
    const QString byNumber = Adodc1->db().contains(QStringLiteral("单号"), Txt->text(), params);
    ListQuery list = ListQuery::from(QStringLiteral("生产总账")).where(byNumber, params).where(Str);
    if (withItem && !TxtHh->text().isEmpty())
        list.where(QStringLiteral("货号 = ?"), {TxtHh->text()});
    Adodc1->openLater(list.orderBy({QStringLiteral("id")}));
}

FrmScmxz* FrmSczz::post(int row, bool byDoubleClick)
{
    if (row < 0)
        return nullptr;
    if (DataGrid3->text(row, QStringLiteral("完工")).trimmed() == QStringLiteral("是")) {
        msg::warn(this, byDoubleClick ? QStringLiteral("此单已完工，不能再操作！") : QStringLiteral("此单已完工，不能在操作！"));
        return nullptr;
    }
    const QString item = Adodc1->value(row, QStringLiteral("货号")).toString();
    QString inner;
    try {
        inner = ProductionStore(Adodc1->db()).innerPacking(item);
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return nullptr;
    }
    const QString unit = Adodc1->value(row, QStringLiteral("单位")).toString();
    // Opened through the window registry, which checks the entry window's
    // right as on every other path.
    auto* w = qobject_cast<FrmScmxz*>(windows().open(QStringLiteral("FrmScmxz")));
    if (!w)
        return nullptr;
    w->postLine(Adodc1->value(row, QStringLiteral("单号")).toString(), item, unit,
                Adodc1->value(row, QStringLiteral("数量")).toDouble(), inner);
    // Closing the entry window reads the list again under the filter in force.
    connect(w, &FrmScmxz::closed, this, [this] { Adodc1->requery(); });
    return w;
}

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
    try {
        OrderStore(Adodc1->db()).deleteLedgerLine(Adodc1->rowId(row));
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    Adodc1->requery();
}

bool FrmSczz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DataGrid3 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrent();
        return true;
    }
    if ((watched == Txt || watched == TxtHh) && event->type() == QEvent::FocusIn) {
        auto* b = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, b, [b] { b->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSczz::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(150), h = height() - DataGrid3->y() - ui::px(600);
    if (w > 0 && h > 0)
        DataGrid3->resize(w, h);
    CmdExit->move(width() - CmdExit->width() - ui::px(150), CmdExit->y());
}
