#include "administration/FrmYhgl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "administration/FrmAddUser.h"
#include "administration/FrmUse.h"
#include "administration/UserStore.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/WindowRegistry.h"

using namespace cc;

FrmYhgl::FrmYhgl(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmYhgl"));
    setWindowTitle(QStringLiteral("用户管理"));

    Adodc1 = listSource(this, session.db, QStringLiteral("系统人员"));
    DataGrid1 = listGrid(this, Adodc1);
    DataGrid1->setShownColumns({QStringLiteral("用户名"), QStringLiteral("姓名"), QStringLiteral("职务")});

    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    CmdAdd = button(QStringLiteral("CmdAdd"), QStringLiteral("  增 加"));
    CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral("  删 除"));
    CmdSys = button(QStringLiteral("CmdSys"), QStringLiteral("权限设定"));
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral("  退 出"));
    // Only the administrator deletes users and sets rights; checked again on click.
    CmdDel->setEnabled(session_.isAdministrator());
    CmdSys->setEnabled(session_.isAdministrator());

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdAdd, CmdDel, CmdSys, CmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DataGrid1);
    layout->addLayout(buttons);
    resize(ui::px(7500), ui::px(5000));

    connect(CmdAdd, &QPushButton::clicked, this, &FrmYhgl::addUser);
    connect(CmdDel, &QPushButton::clicked, this, &FrmYhgl::deleteUser);
    connect(CmdSys, &QPushButton::clicked, this, &FrmYhgl::openRights);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    RefDS();
    WheelPaging::install(this);
}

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
    QString refusal;
    try {
        refusal = admin::deleteUser(Adodc1->db(), id);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (!refusal.isEmpty()) {
        msg::warn(this, refusal);
        return;
    }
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
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centre(editor);
    ui::showModal(editor);
}
