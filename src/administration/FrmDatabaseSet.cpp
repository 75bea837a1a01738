/*
 * Checks or empties ticked tables of a second database. Both check() and clear() take their tables
 * from ticked() and their connection from dsys_, which the constructor derives from the program's
 * current settings and setDsys() can replace. Each store call returns a result object whose texts
 * tell failure from success, and the dialog turns these into lines in List2 or a message.
 */
#include "administration/FrmDatabaseSet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "administration/DatabaseCheckStore.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "shell/WindowRegistry.h"
#include "ui_FrmDatabaseSet.h"

using namespace cc;

FrmDatabaseSet::FrmDatabaseSet(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmDatabaseSet>())
{
    ui->setupUi(this);
    const auto& s = modMain::DbSettings;
    // Settled once, here: a later change of DbSettings does not reach a dialog that is already
    // open.
    dsys_ = admin::dsysSettings(ConnectionSettings{s.DbServer.trimmed(), s.DbUser.trimmed(), s.DbPassword.trimmed(), s.DbName.trimmed()});
    for (const QString& name : admin::checkedTableNames()) {
        auto* item = new QListWidgetItem(name, ui->List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its box only once it has a check state, so setting Unchecked is what
        // makes the box appear.
        item->setCheckState(Qt::Unchecked);
    }
    ui->LblDelete->setEnabled(session_.isAdministrator());

    // The link goes one way: Check1 sets every item, but ticking or unticking a single item leaves
    // Check1 as it is.
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < ui->List1->count(); ++i)
            ui->List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(ui->LblOK, &QPushButton::clicked, this, &FrmDatabaseSet::check);
    connect(ui->LblDelete, &QPushButton::clicked, this, &FrmDatabaseSet::clear);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
}

FrmDatabaseSet::~FrmDatabaseSet() = default;

// The names come in list order; with nothing ticked the list is empty and is passed on as such.
QStringList FrmDatabaseSet::ticked() const
{
    QStringList out;
    for (int i = 0; i < ui->List1->count(); ++i)
        if (ui->List1->item(i)->checkState() == Qt::Checked)
            out << ui->List1->item(i)->text();
    return out;
}

void FrmDatabaseSet::check()
{
    // Emptied before the attempt, so that an unreachable database does not leave the lines of an
    // earlier check standing.
    ui->List2->clear();
    const admin::CheckResult r = admin::checkTables(dsys_, ticked());
    if (!r.unreachable.isEmpty()) {
        msg::critical(this, QStringLiteral("无法连接数据库Dsys：") + r.unreachable);
        return;
    }
    ui->List2->addItems(r.lines);
}

// Public, so it can be called without the button that the constructor disables for other users;
// the right is therefore tested again here.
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
    // The outcomes are told apart in order: no connection, then tables that could not be emptied
    // with the reason if there is one, and success only when neither applies.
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
