#include "staff/RegisterWindows.h"

#include "reports/Report.h"
#include "shell/WindowRegistry.h"
#include "staff/FrmWorker.h"
#include "staff/FrmWorkerCount.h"
#include "staff/FrmWorkertime.h"
#include "staff/Frmdc.h"

static void initStaffResources() { Q_INIT_RESOURCE(staff); }

namespace cc {

void registerStaffWindows()
{
    initStaffResources();
    report::registerBuiltIn({QStringLiteral("DWorker"), QStringLiteral("CmdWorkJl"),
                             QStringLiteral(":/staff/reports/DWorker.rpt")});
    windows().add(QStringLiteral("FrmWorker"), [] { return new FrmWorker; });
    windows().add(QStringLiteral("FrmWorkertime"), [] { return new FrmWorkertime; });
    windows().add(QStringLiteral("FrmWorkerCount"), [] { return new FrmWorkerCount; });
    windows().add(QStringLiteral("Frmdc"), [] { return new Frmdc; });
}

}  // namespace cc
