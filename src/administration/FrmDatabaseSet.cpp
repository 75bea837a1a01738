#include "administration/FrmDatabaseSet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "administration/DatabaseCheckStore.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "shell/WindowRegistry.h"

using namespace cc;

FrmDatabaseSet::FrmDatabaseSet(const Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmDatabaseSet"));
    setWindowTitle(QStringLiteral("数据库配置检查"));
    const auto& s = modMain::DbSettings;
    dsys_ = admin::dsysSpec(ConnSpec{s.DbServer.trimmed(), s.DbUser.trimmed(), s.DbPassword.trimmed(), s.DbName.trimmed()});

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    for (const QString& name : admin::checkedTableNames()) {
        auto* item = new QListWidgetItem(name, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Check1 = new QCheckBox(QStringLiteral("全选"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    LblOK = new QPushButton(QStringLiteral("开始检测"), this);
    LblOK->setObjectName(QStringLiteral("LblOK"));
    LblDelete = new QPushButton(QStringLiteral("初始化所选数据表"), this);
    LblDelete->setObjectName(QStringLiteral("LblDelete"));
    LblDelete->setEnabled(session_.isAdministrator());
    CmdExit = new QPushButton(QStringLiteral("返 回"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("请选择要检测的数据表:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("检测结果:"), this), 0, 1);
    grid->addWidget(List1, 1, 0);
    grid->addWidget(List2, 1, 1);
    grid->addWidget(Check1, 2, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {LblOK, LblDelete, CmdExit})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 1);
    setFixedSize(sizeHint());

    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < List1->count(); ++i)
            List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(LblOK, &QPushButton::clicked, this, &FrmDatabaseSet::check);
    connect(LblDelete, &QPushButton::clicked, this, &FrmDatabaseSet::clear);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
}

QStringList FrmDatabaseSet::ticked() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            out << List1->item(i)->text();
    return out;
}

void FrmDatabaseSet::check()
{
    List2->clear();
    const admin::CheckResult r = admin::checkTables(dsys_, ticked());
    if (!r.unreachable.isEmpty()) {
        msg::critical(this, QStringLiteral("无法连接数据库Dsys：") + r.unreachable);
        return;
    }
    List2->addItems(r.lines);
}

void FrmDatabaseSet::clear()
{
    // Emptying tables is the administrator's alone.
    if (!session_.isAdministrator()) {
        msg::warn(this, RefusedText);
        return;
    }
    if (msg::box(this, QStringLiteral("此操作将清空所选表内信息，确定要执行清空操作码？"), msg::Icon::None, msg::Buttons::YesNo,
                 QStringLiteral("确认")) != msg::Answer::Yes)
        return;
    const admin::ClearResult r = admin::clearTables(dsys_, ticked());
    if (!r.unreachable.isEmpty()) {
        msg::critical(this, QStringLiteral("无法连接数据库Dsys：") + r.unreachable);
        return;
    }
    if (!r.failed.isEmpty()) {
        QString text = QStringLiteral("以下数据表未能清空：") + r.failed.join(QStringLiteral("、"));
        if (!r.reason.isEmpty())
            text += QStringLiteral("\n") + r.reason;
        msg::critical(this, text);
        return;
    }
    msg::info(this, QStringLiteral("数据清空执行成功！"));
}
