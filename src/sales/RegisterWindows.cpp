/*
 * Fills the shared window registry with one factory for each sales window, keyed by the window's
 * class name. The factories are only handed over here; each builds its window from the session it
 * is called with. The quotation window also has its report registered.
 */
#include "sales/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "sales/FrmDd.h"
#include "sales/FrmFhd.h"
#include "sales/FrmFindBjd.h"
#include "sales/FrmFindFhd.h"
#include "sales/FrmHzd.h"
#include "sales/FrmWt.h"
#include "sales/Frm报价.h"

namespace cc {

void registerSalesWindows()
{
    windows().add(QStringLiteral("FrmDd"), [](const Session& s) { return new FrmDd(s); });
    windows().add(QStringLiteral("FrmHzd"), [](const Session& s) { return new FrmHzd(s); });
    windows().add(QStringLiteral("FrmWt"), [](const Session& s) { return new FrmWt(s); });
    windows().add(QStringLiteral("FrmFhd"), [](const Session& s) { return new FrmFhd(s); });
    windows().add(QStringLiteral("FrmFindFhd"), [](const Session& s) { return new FrmFindFhd(s); });
    windows().add(QStringLiteral("FrmFindBjd"), [](const Session& s) { return new FrmFindBjd(s); });
    // The quotation lines window: no menu item opens it.
    Frm报价::registerReport();
    // This window goes in as a full entry because it brings its own caption along with its
    // factory.
    WindowEntry lines;
    lines.create = [](const Session& s) { return new Frm报价(s); };
    lines.caption = QStringLiteral("－－产品报价");
    windows().add(QStringLiteral("Frm报价"), lines);
}

}  // namespace cc
