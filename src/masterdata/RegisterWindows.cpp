#include "masterdata/RegisterWindows.h"

#include <QString>

#include "app/WindowRegistry.h"
#include "masterdata/FrmCg.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "masterdata/FrmGys.h"
#include "masterdata/FrmKH.h"
#include "masterdata/FrmSskc.h"

namespace cc::masterdata {

void registerMasterdataWindows()
{
    WindowRegistry& registry = windows();
    registry.add(QStringLiteral("FrmSskc"), [] { return new FrmSskc; });
    registry.add(QStringLiteral("FrmKH"), [] { return new FrmKH; });
    registry.add(QStringLiteral("FrmGys"), [] { return new FrmGys; });
    registry.add(QStringLiteral("FrmFindKh"), [] { return new FrmFindKh; });
    registry.add(QStringLiteral("FrmFindGys"), [] { return new FrmFindGys; });
    registry.add(QStringLiteral("FrmCg"), [] { return new FrmCg; });
}

}  // namespace cc::masterdata
