#include "administration/FrmAddUser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "administration/UserStore.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

using namespace cc;

FrmAddUser::FrmAddUser(const Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmAddUser"));
    setWindowTitle(QStringLiteral("增加用户"));
    const auto box = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    TxtUser = box(QStringLiteral("TxtUser"));
    TxtName = box(QStringLiteral("TxtName"));
    TxtZW = box(QStringLiteral("TxtZW"));
    TxtPS = box(QStringLiteral("TxtPS"));
    ui::passwordBox(TxtPS);
    CmdOk = new QPushButton(QStringLiteral(" 确  定"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdExit = new QPushButton(QStringLiteral(" 取  消"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("登 录 名："), TxtUser);
    form->addRow(QStringLiteral("用户姓名："), TxtName);
    form->addRow(QStringLiteral("职    务："), TxtZW);
    form->addRow(QStringLiteral("密    码："), TxtPS);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdExit);
    form->addRow(buttons);

    connect(CmdOk, &QPushButton::clicked, this, &FrmAddUser::store);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void FrmAddUser::store()
{
    const Db db = session_.db;
    QString refusal;
    try {
        refusal = admin::addUser(db, {TxtUser->text(), TxtName->text(), TxtZW->text(), TxtPS->text()});
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (!refusal.isEmpty()) {
        msg::warn(this, refusal);
        return;
    }
    emit userAdded();
    close();
}
