/*
 * Enters a creator for each administration window under a text name, so that other code can open
 * it without knowing its class. The creators run when called, not here, and get the session at
 * that moment. Plain entries pass only a creator; the ones built as a WindowEntry also set their
 * caption, turn off maximising and may be modal. The function also sets the step that runs before
 * the login, so it has to be called ahead of that.
 */
#include "administration/RegisterWindows.h"

#include "administration/FrmAddUser.h"
#include "administration/FrmAdopt.h"
#include "administration/FrmBack.h"
#include "administration/FrmCopyDb.h"
#include "administration/FrmDatabaseSet.h"
#include "administration/FrmErr.h"
#include "administration/FrmModifyPS.h"
#include "administration/FrmSetTool.h"
#include "administration/FrmUnload.h"
#include "administration/FrmUse.h"
#include "administration/FrmYhgl.h"
#include "administration/Frmjsq.h"
#include "administration/frmAbout.h"
#include "core/SharedState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"

namespace cc {

void registerAdministrationWindows()
{
    // A database of the firm's earlier program is offered for adoption before the login.
    startup::setBeforeLogin([] { return FrmAdopt::offer(modMain::ConfiguredSettings()); });
    windows().add(QStringLiteral("FrmYhgl"), [](const Session& s) { return new FrmYhgl(s); });
    // Opened by name, the rights editor starts without a user, because that constructor argument
    // defaults to empty. FrmYhgl::openRights builds its own FrmUse to hand one over.
    windows().add(QStringLiteral("FrmUse"), [](const Session& s) { return new FrmUse(s); });
    windows().add(QStringLiteral("FrmModifyPS"), [](const Session& s) { return new FrmModifyPS(s); });
    windows().add(QStringLiteral("FrmSetTool"), [](const Session& s) { return new FrmSetTool(s); });
    windows().add(QStringLiteral("FrmBack"), [](const Session& s) { return new FrmBack(s); });
    windows().add(QStringLiteral("FrmCopyDb"), [](const Session& s) { return new FrmCopyDb(s); });
    windows().add(QStringLiteral("FrmErr"), [](const Session& s) { return new FrmErr(s); });
    windows().add(QStringLiteral("FrmDatabaseSet"), [](const Session& s) { return new FrmDatabaseSet(s); });
    windows().add(QStringLiteral("frmAbout"), [](const Session& s) { return new frmAbout(s); });

    // Windows of their own that the registry knows by name only.
    WindowEntry addUser;
    addUser.create = [](const Session& s) { return new FrmAddUser(s); };
    addUser.modality = Modality::Modal;
    addUser.maximised = false;
    addUser.caption = QStringLiteral("增加用户");
    // FrmYhgl::addUser opens this exact name and casts the result to FrmAddUser, so name and class
    // must change together.
    windows().add(QStringLiteral("FrmAddUser"), addUser);

    WindowEntry calculator;
    // The modality keeps the entry's default, unlike the two modal entries around it.
    calculator.create = [](const Session& s) { return new Frmjsq(s); };
    calculator.maximised = false;
    calculator.caption = QStringLiteral("计算器");
    windows().add(QStringLiteral("Frmjsq"), calculator);

    WindowEntry unload;
    unload.create = [](const Session& s) { return new FrmUnload(s); };
    unload.modality = Modality::Modal;
    unload.maximised = false;
    unload.caption = QStringLiteral("退出系统");
    windows().add(QStringLiteral("FrmUnload"), unload);
}

}  // namespace cc
