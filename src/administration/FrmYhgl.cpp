/*
 * Lists the rows of 系统人员 in a grid and starts the actions on them: add, delete and edit rights.
 * One record source, Adodc1, feeds the grid and also tells which row is current, so delete and
 * rights act on the row chosen there. Delete and rights test the session again before they touch
 * anything, then stop quietly when no row is current. Adding and deleting lead back to RefDS,
 * which reads the whole list anew.
 */
#include "administration/FrmYhgl.h"

#include <QPushButton>

#include "administration/FrmAddUser.h"
#include "administration/FrmUse.h"
#include "administration/UserStore.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/WindowRegistry.h"
#include "ui_FrmYhgl.h"

using namespace cc;

FrmYhgl::FrmYhgl(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session), ui(std::make_unique<Ui::FrmYhgl>())
{
    ui->setupUi(this);
    Adodc1 = listSource(this, session.db, QStringLiteral("系统人员"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setShownColumns({QStringLiteral("用户名"), QStringLiteral("姓名"), QStringLiteral("职务")});
    // Only the administrator deletes users and sets rights; checked again on click.
    ui->CmdDel->setEnabled(session_.isAdministrator());
    ui->CmdSys->setEnabled(session_.isAdministrator());

    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmYhgl::addUser);
    connect(ui->CmdDel, &QPushButton::clicked, this, &FrmYhgl::deleteUser);
    connect(ui->CmdSys, &QPushButton::clicked, this, &FrmYhgl::openRights);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    RefDS();
    WheelPaging::install(this);
}

FrmYhgl::~FrmYhgl() = default;

void FrmYhgl::RefDS() { Adodc1->open(ListQuery::from(QStringLiteral("系统人员")).orderBy({QStringLiteral("id")})); }

bool FrmYhgl::administratorAsserted()
{
    if (session_.isAdministrator())
        return true;
    msg::warn(this, RefusedText);
    return false;
}

void FrmYhgl::addUser()
{
    // The cast gives null when no FrmAddUser came back, and nothing is connected then.
    // UniqueConnection keeps it to one reload per added user if an already connected dialog is
    // returned.
    if (auto* dialog = qobject_cast<FrmAddUser*>(windows().open(QStringLiteral("FrmAddUser"))))
        connect(dialog, &FrmAddUser::userAdded, this, &FrmYhgl::RefDS, Qt::UniqueConnection);
}

void FrmYhgl::deleteUser()
{
    if (!administratorAsserted())
        return;
    const QVariant id = Adodc1->currentId();
    if (Adodc1->currentRow() < 0 || !id.isValid())
        return;
    // deleteUser answers with a refusal text. refuseWith throws it, so a refusal leaves the lambda
    // the way a database error does, and the list is not reloaded.
    if (!cc::ui::attempt(this, [&] { admin::refuseWith(admin::deleteUser(Adodc1->db(), id)); }))
        return;
    RefDS();
}

void FrmYhgl::openRights()
{
    if (!administratorAsserted())
        return;
    if (Adodc1->currentRow() < 0 || !Adodc1->currentId().isValid())
        return;
    const admin::UserRef user{Adodc1->currentId(), Adodc1->value(QStringLiteral("用户名")).toString().trimmed(),
                              Adodc1->value(QStringLiteral("姓名")).toString().trimmed()};
    auto* editor = new FrmUse(session_, user, this);
    // The editor deletes itself on closing, so the pointer must not be used once it has been shown
    // and closed.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centre(editor);
    ui::showModal(editor);
}
