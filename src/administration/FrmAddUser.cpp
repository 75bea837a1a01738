/*
 * Passes the four typed texts to the user store as one new user. Only if that succeeds does the
 * dialog announce the user and close; otherwise it stays open with the entries as typed.
 */
#include "administration/FrmAddUser.h"

#include <QLineEdit>
#include <QPushButton>

#include "administration/UserStore.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "ui_FrmAddUser.h"

using namespace cc;

FrmAddUser::FrmAddUser(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmAddUser>())
{
    ui->setupUi(this);
    ui::passwordBox(ui->TxtPS);
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmAddUser::store);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
}

FrmAddUser::~FrmAddUser() = default;

void FrmAddUser::store()
{
    const admin::NewUser user{ui->TxtUser->text(), ui->TxtName->text(), ui->TxtZW->text(), ui->TxtPS->text()};
    if (!cc::ui::attempt(this, [&] { admin::refuseWith(admin::addUser(session_.db, user)); }))
        return;
    // Sent while the dialog still stands, before it closes.
    emit userAdded();
    close();
}
