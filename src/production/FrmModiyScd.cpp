#include "production/FrmModiyScd.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Values.h"
#include "datacontrols/DataNavigator.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "production/ProductionOrderStore.h"

using namespace cc;

FrmModiyScd::FrmModiyScd(const Session& session, const QVariant& lineId, const QString& number, const QString& item,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmModiyScd"));
    setWindowTitle(QStringLiteral("修改明细"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto box = [this](const QString& name, const QString& label, int left, int top, int width) {
        if (!label.isEmpty()) {
            auto* l = new QLabel(label, this);
            ui::place(l, left, top + 60, 900, 300);
            left += 900;
        }
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        ui::place(b, left, top, width, 360);
        return b;
    };
    TxtDh = box(QStringLiteral("TxtDh"), QStringLiteral("单号："), 120, 120, 1800);
    TxtHyh = box(QStringLiteral("TxtHyh"), QStringLiteral("合约号："), 3000, 120, 1800);
    TxtHh = box(QStringLiteral("TxtHh"), QStringLiteral("货  号："), 120, 600, 1800);
    TxtSl = box(QStringLiteral("TxtSl"), QStringLiteral("数  量："), 3000, 600, 1800);
    TxtJs = box(QStringLiteral("TxtJs"), QStringLiteral("件  数："), 120, 1080, 1800);
    TxtRq = box(QStringLiteral("TxtRq"), QStringLiteral("日  期："), 3000, 1080, 1800);
    Txtbz = box(QStringLiteral("Txtbz"), QStringLiteral("备  注："), 120, 1560, 4680);
    TxtFzr1 = box(QStringLiteral("TxtFzr1"), QStringLiteral("负责人："), 120, 2040, 1100);
    TxtFzr2 = box(QStringLiteral("TxtFzr2"), QString(), 2180, 2040, 1100);
    TxtFzr3 = box(QStringLiteral("TxtFzr3"), QString(), 3340, 2040, 1100);
    TxtDh->setReadOnly(true);

    auto button = [this](const QString& name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        ui::place(b, left, top, 1000, 380);
        return b;
    };
    CmdFindFzr = button(QStringLiteral("CmdFindFzr"), QStringLiteral("检索"), 4500, 2030);
    CmdFind = button(QStringLiteral("CmdFind"), QStringLiteral(" 查 询"), 120, 2600);
    CmdEdit = button(QStringLiteral("CmdEdit"), EditCaption, 1220, 2600);
    CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral(" 删 除"), 2320, 2600);
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral(" 确 定"), 3420, 2600);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产单"), QStringLiteral("Adodc1"));
    Nav = new DataNavigator(Adodc1, this);
    Nav->setObjectName(QStringLiteral("Nav"));
    ui::place(Nav, 120, 3140, 5400, 360);
    auto* hint = new QLabel(QStringLiteral("请输入要查询的货号后按“Enter”键！"), this);
    ui::place(hint, 120, 3560, 5400, 300);

    connect(CmdEdit, &QPushButton::clicked, this, &FrmModiyScd::edit);
    connect(CmdDel, &QPushButton::clicked, this, &FrmModiyScd::deleteLine);
    connect(CmdFindFzr, &QPushButton::clicked, this, &FrmModiyScd::findStaff);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The item as stored may carry blanks: the lines are found by the trimmed one.
    Adodc1->open(ListQuery::from(QStringLiteral("生产单"))
                     .where(QStringLiteral("单号 = ? AND TRIM(货号) = ?"), {number.trimmed(), item.trimmed()})
                     .orderBy({QStringLiteral("id")}));
    showCount();
    Adodc1->count();
    while (Adodc1->rowOfId(lineId) < 0 && Adodc1->canFetchMore())
        Adodc1->fetchMore();
    if (const int row = Adodc1->rowOfId(lineId); row >= 0)
        Adodc1->setCurrentRow(row);
    Set_Txt();
    lock(true);
    resize(ui::px(5800), ui::px(4100));
}

void FrmModiyScd::Set_Txt()
{
    Adodc1->unbindAll();
    Adodc1->bind(TxtDh, QStringLiteral("单号"));
    Adodc1->bind(TxtHyh, QStringLiteral("合约号"));
    Adodc1->bind(TxtHh, QStringLiteral("货号"));
    Adodc1->bind(TxtSl, QStringLiteral("数量"));
    Adodc1->bind(TxtJs, QStringLiteral("件数"));
    Adodc1->bind(TxtRq, QStringLiteral("日期"));
    Adodc1->bind(Txtbz, QStringLiteral("备注"));
    Adodc1->bind(TxtFzr1, QStringLiteral("负责人1"));
    Adodc1->bind(TxtFzr2, QStringLiteral("负责人2"));
    Adodc1->bind(TxtFzr3, QStringLiteral("负责人3"));
}

void FrmModiyScd::showCount()
{
    Nav->setCaption(QStringLiteral("共检索到 ") + QString::number(Adodc1->count()) + QStringLiteral(" 条记录！"));
}

void FrmModiyScd::lock(bool locked)
{
    for (QLineEdit* b : {TxtHyh, TxtHh, TxtSl, TxtJs, TxtRq, Txtbz, TxtFzr1, TxtFzr2, TxtFzr3})
        b->setReadOnly(locked);
    editing_ = !locked;
    CmdEdit->setText(locked ? EditCaption : SaveCaption);
    // The arrows stay still while an edit is open: the edit belongs to the line shown.
    Nav->setEnabled(locked);
}

void FrmModiyScd::edit()
{
    if (!editing_)
        lock(false);
    else
        save();
}

bool FrmModiyScd::save()
{
    if (Adodc1->atEnd()) {
        // No line left: nothing to store.
        Adodc1->cancel();
        lock(true);
        return true;
    }
    const QString date = TxtRq->text().trimmed();
    if (!date.isEmpty() && values::fromText(date, schema::ColType::Date).typeId() != QMetaType::QDate) {
        msg::warn(this, BadDateMessage);
        TxtRq->setFocus();
        return false;
    }
    if (!Adodc1->store())
        return false;
    lock(true);
    return true;
}

void FrmModiyScd::deleteLine()
{
    if (Adodc1->atEnd())
        return;
    if (!msg::ask(this, QStringLiteral("确实要删除此记录吗？")))
        return;
    Adodc1->cancel();
    if (Adodc1->remove()) {
        lock(true);
        showCount();
    }
}

void FrmModiyScd::findStaff()
{
    ProductionOrderStore::Packing p;
    try {
        p = ProductionOrderStore(Adodc1->db()).packing(TxtHh->text());
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (p.rows == 0)
        return;
    const std::pair<QLineEdit*, QString> staff[] = {{TxtFzr1, p.staff1}, {TxtFzr2, p.staff2}, {TxtFzr3, p.staff3}};
    for (const auto& [b, name] : staff)
        if (!name.isEmpty())
            b->setText(name);
}

void FrmModiyScd::closeEvent(QCloseEvent* event)
{
    if (editing_) {
        if (msg::ask(this, RecordSource::LeaveQuestion)) {
            if (!save()) {
                event->ignore();
                return;
            }
        } else {
            Adodc1->cancel();
            lock(true);
        }
    }
    emit closed();
    QWidget::closeEvent(event);
}
