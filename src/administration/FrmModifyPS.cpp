/*
 * Changes the password of the login name typed in, which need not be the session's user. change()
 * hands the name, the current password and the new one typed twice to the store, then turns its
 * answer into a message. A refusal clears the fields concerned, puts the focus there and leaves
 * the dialog open; success closes it.
 */
#include "administration/FrmModifyPS.h"

#include <QLineEdit>
#include <QPushButton>

#include "administration/UserStore.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmModifyPS.h"

using namespace cc;

FrmModifyPS::FrmModifyPS(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmModifyPS>())
{
    ui->setupUi(this);
    // Before "::" the compiler looks for a namespace or type, so ui:: means cc::ui here although
    // the member ui has the same name.
    for (QLineEdit* secret : {ui->TxtOldPs, ui->TxtNewPs, ui->TxtNewPs2})
        ui::passwordBox(secret);
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmModifyPS::change);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

FrmModifyPS::~FrmModifyPS() = default;

void FrmModifyPS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

void FrmModifyPS::change()
{
    // On a database error the password stays as it was; the dialog stays open.
    const auto result = cc::ui::attempt(this, [&] {
        return admin::changePassword(session_.db, ui->TxtUsername->text(), ui->TxtOldPs->text(), ui->TxtNewPs->text(),
                                     ui->TxtNewPs2->text());
    });
    if (!result)
        return;
    // There is no default branch, so a value added to PasswordChange can draw a compiler warning
    // here instead of passing silently.
    switch (*result) {
    case admin::PasswordChange::UnknownUser:
        msg::critical(this, admin::passwordChangeText(*result));
        ui->TxtUsername->clear();
        ui->TxtUsername->setFocus();
        return;
    // Just the current password is cleared; the name and both new entries stay, so the user
    // retypes one field.
    case admin::PasswordChange::WrongPassword:
        msg::critical(this, admin::passwordChangeText(*result));
        ui->TxtOldPs->clear();
        ui->TxtOldPs->setFocus();
        return;
    // Either of the two entries may hold the slip, so both are emptied and the focus goes to the
    // first.
    case admin::PasswordChange::Mismatch:
        msg::critical(this, admin::passwordChangeText(*result));
        ui->TxtNewPs->clear();
        ui->TxtNewPs2->clear();
        ui->TxtNewPs->setFocus();
        return;
    case admin::PasswordChange::Changed:
        msg::info(this, QStringLiteral("密码修改成功！"));
        close();
        return;
    }
}
