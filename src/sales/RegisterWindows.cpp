#include "sales/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "sales/FrmDd.h"
#include "sales/FrmHzd.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [] { return new FrmDd; });
    windows().add(QStringLiteral("FrmHzd"), [] { return new FrmHzd; });
}

}  // namespace cc
