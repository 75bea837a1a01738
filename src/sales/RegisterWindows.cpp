#include "sales/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "sales/FrmDd.h"
#include "sales/FrmFhd.h"
#include "sales/FrmHzd.h"
#include "sales/FrmWt.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [](const Session& s) { return new FrmDd(s); });
    windows().add(QStringLiteral("FrmHzd"), [](const Session& s) { return new FrmHzd(s); });
    windows().add(QStringLiteral("FrmWt"), [](const Session& s) { return new FrmWt(s); });
    windows().add(QStringLiteral("FrmFhd"), [](const Session& s) { return new FrmFhd(s); });
}

}  // namespace cc
