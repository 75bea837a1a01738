#include "masterdata/RegisterWindows.h"

#include <QString>

#include "shell/WindowRegistry.h"
#include "masterdata/FrmCg.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "masterdata/FrmGys.h"
#include "masterdata/FrmHh.h"
#include "masterdata/FrmInsert.h"
#include "masterdata/FrmKH.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/FrmSskc.h"
#include "masterdata/FrmZxdj.h"

namespace cc::masterdata {

void registerMasterdataWindows()
{
    WindowRegistry& registry = windows();
    registry.add(QStringLiteral("FrmInsert"), [] { return new FrmInsert; });
    registry.add(QStringLiteral("FrmHh"), [] { return new FrmHh; });
    registry.add(QStringLiteral("FrmZxdj"), [] { return new FrmZxdj; });
    registry.add(QStringLiteral("FrmSskc"), [] { return new FrmSskc; });
    registry.add(QStringLiteral("FrmKH"), [] { return new FrmKH; });
    registry.add(QStringLiteral("FrmGys"), [] { return new FrmGys; });
    registry.add(QStringLiteral("FrmFindKh"), [] { return new FrmFindKh; });
    registry.add(QStringLiteral("FrmFindGys"), [] { return new FrmFindGys; });
    registry.add(QStringLiteral("FrmCg"), [] { return new FrmCg; });
    // The rules window is opened by no menu item; its report is known all the same.
    FrmLtdZd::registerReport();
}

}  // namespace cc::masterdata
