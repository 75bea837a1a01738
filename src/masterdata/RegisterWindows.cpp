#include "masterdata/RegisterWindows.h"

#include "app/WindowRegistry.h"
#include "masterdata/FrmHh.h"
#include "masterdata/FrmInsert.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/FrmZxdj.h"

namespace cc::masterdata {

void registerMasterdataWindows()
{
    windows().add(QStringLiteral("FrmInsert"), [] { return new FrmInsert; });
    windows().add(QStringLiteral("FrmHh"), [] { return new FrmHh; });
    windows().add(QStringLiteral("FrmZxdj"), [] { return new FrmZxdj; });
    // The rules window is opened by no menu item; its report is known all the same.
    FrmLtdZd::registerReport();
}

}  // namespace cc::masterdata
