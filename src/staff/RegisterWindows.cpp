/*
 * Makes the staff windows and one built-in report known to the program by name, so that each
 * window is built by its factory from the session it is given.
 */
#include "staff/RegisterWindows.h"

#include "reports/Report.h"
#include "shell/WindowRegistry.h"
#include "staff/FrmWorker.h"
#include "staff/FrmWorkerCount.h"
#include "staff/FrmWorkertime.h"
#include "staff/Frmdc.h"

// Q_INIT_RESOURCE must not be used inside a namespace, hence this function outside cc.
static void initStaffResources() { Q_INIT_RESOURCE(staff); }

namespace cc {

void registerStaffWindows()
{
    initStaffResources();
    report::registerBuiltIn({QStringLiteral("DWorker"), QStringLiteral("CmdWorkJl"),
                             QStringLiteral(":/staff/reports/DWorker.rpt")});
    windows().add(QStringLiteral("FrmWorker"), [](const Session& s) { return new FrmWorker(s); });
    windows().add(QStringLiteral("FrmWorkertime"), [](const Session& s) { return new FrmWorkertime(s); });
    windows().add(QStringLiteral("FrmWorkerCount"), [](const Session& s) { return new FrmWorkerCount(s); });
    windows().add(QStringLiteral("Frmdc"), [](const Session& s) { return new Frmdc(s); });
}

}  // namespace cc
