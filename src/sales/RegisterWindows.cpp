#include "sales/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "sales/FrmDd.h"
#include "sales/FrmFhd.h"
#include "sales/FrmHzd.h"
#include "sales/FrmWt.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [] { return new FrmDd; });
    windows().add(QStringLiteral("FrmHzd"), [] { return new FrmHzd; });
    windows().add(QStringLiteral("FrmWt"), [] { return new FrmWt; });
    windows().add(QStringLiteral("FrmFhd"), [] { return new FrmFhd; });
}

}  // namespace cc
