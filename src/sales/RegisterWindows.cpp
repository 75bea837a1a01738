#include "sales/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "sales/FrmDd.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [](const Session& s) { return new FrmDd(s); });
}

}  // namespace cc
