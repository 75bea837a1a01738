#include "production/RegisterWindows.h"

#include "production/FrmGh.h"
#include "production/FrmKc.h"
#include "production/FrmScd.h"
#include "production/FrmScmxz.h"
#include "production/FrmSczz.h"
#include "reports/Report.h"
#include "shell/WindowRegistry.h"

static void initProductionResources() { Q_INIT_RESOURCE(production); }

namespace cc {

void registerProductionWindows()
{
    initProductionResources();
    report::registerBuiltIn({QStringLiteral("Djgd"), QStringLiteral("Cmdjiagong"),
                             QStringLiteral(":/production/reports/Djgd.rpt")});
    windows().add(QStringLiteral("FrmSczz"), [](const Session& s) { return new FrmSczz(s); });
    windows().add(QStringLiteral("FrmScd"), [](const Session& s) { return new FrmScd(s); });
    windows().add(QStringLiteral("FrmGh"), [](const Session& s) { return new FrmGh(s); });
    // The stock production orders stand in their own toolbar for the main
    // window's shortcut toolbar while they are open.
    WindowEntry stock = windows().entry(QStringLiteral("FrmKc")) ? *windows().entry(QStringLiteral("FrmKc")) : WindowEntry{};
    stock.create = [](const Session& s) { return new FrmKc(s); };
    stock.shortcutBar = ShortcutBar::Hidden;
    windows().add(QStringLiteral("FrmKc"), stock);
    // The entry window is the ledger's modal dialog: a window of its own,
    // not maximised, without a maximise button.
    WindowEntry entry;
    entry.create = [](const Session& s) { return new FrmScmxz(s); };
    entry.placement = Placement::Outside;
    entry.modality = Modality::Modal;
    entry.maximised = false;
    entry.caption = QStringLiteral("生产明细账");
    windows().add(QStringLiteral("FrmScmxz"), entry);
}

}  // namespace cc
