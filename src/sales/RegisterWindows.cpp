#include "sales/RegisterWindows.h"

#include "app/WindowRegistry.h"
#include "sales/FrmDd.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [] { return new FrmDd; });
}

}  // namespace cc
