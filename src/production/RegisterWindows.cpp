#include "production/RegisterWindows.h"

#include "production/FrmScmxz.h"
#include "production/FrmSczz.h"
#include "shell/WindowRegistry.h"

namespace cc {

void registerProductionWindows()
{
    windows().add(QStringLiteral("FrmSczz"), [](const Session& s) { return new FrmSczz(s); });
    // The entry window is the ledger's modal dialog: a window of its own,
    // not maximised, without a maximise button.
    WindowSpec entry;
    entry.create = [](const Session& s) { return new FrmScmxz(s); };
    entry.placement = Placement::Outside;
    entry.modality = Modality::Modal;
    entry.maximised = false;
    entry.caption = QStringLiteral("生产明细账");
    windows().add(QStringLiteral("FrmScmxz"), entry);
}

}  // namespace cc
