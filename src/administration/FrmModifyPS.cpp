#include "administration/FrmModifyPS.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "administration/UserStore.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

using namespace cc;

FrmModifyPS::FrmModifyPS(const Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmModifyPS"));
    setWindowTitle(QStringLiteral("密码修改"));
    const auto box = [this](const QString& name, bool secret) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (secret)
            ui::passwordBox(e);
        return e;
    };
    TxtUsername = box(QStringLiteral("TxtUsername"), false);
    TxtOldPs = box(QStringLiteral("TxtOldPs"), true);
    TxtNewPs = box(QStringLiteral("TxtNewPs"), true);
    TxtNewPs2 = box(QStringLiteral("TxtNewPs2"), true);
    CmdOk = new QPushButton(QStringLiteral(" 确 认"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdCancel = new QPushButton(QStringLiteral(" 取 消"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("用户名："), TxtUsername);
    form->addRow(QStringLiteral("原密码："), TxtOldPs);
    form->addRow(QStringLiteral("新密码："), TxtNewPs);
    form->addRow(QStringLiteral("新密码确认："), TxtNewPs2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);
    form->addRow(buttons);
    connect(CmdOk, &QPushButton::clicked, this, &FrmModifyPS::change);
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

void FrmModifyPS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

void FrmModifyPS::change()
{
    admin::PasswordChange result;
    try {
        result = admin::changePassword(session_.db, TxtUsername->text(), TxtOldPs->text(),
                                       TxtNewPs->text(), TxtNewPs2->text());
    } catch (const DbError& e) {
        // The password stays as it was; the dialog stays open.
        msg::dbError(this, e);
        return;
    }
    switch (result) {
    case admin::PasswordChange::UnknownUser:
        msg::critical(this, admin::passwordChangeText(result));
        TxtUsername->clear();
        TxtUsername->setFocus();
        return;
    case admin::PasswordChange::WrongPassword:
        msg::critical(this, admin::passwordChangeText(result));
        TxtOldPs->clear();
        TxtOldPs->setFocus();
        return;
    case admin::PasswordChange::Mismatch:
        msg::critical(this, admin::passwordChangeText(result));
        TxtNewPs->clear();
        TxtNewPs2->clear();
        TxtNewPs->setFocus();
        return;
    case admin::PasswordChange::Changed:
        msg::info(this, QStringLiteral("密码修改成功！"));
        close();
        return;
    }
}
