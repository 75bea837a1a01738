#include "production/RegisterWindows.h"

#include "production/FrmScmxz.h"
#include "production/FrmSczz.h"
#include "shell/WindowRegistry.h"

namespace cc {

void registerProductionWindows()
{
    windows().add(QStringLiteral("FrmSczz"), [] { return new FrmSczz; });
    // The entry window is the ledger's modal dialog: a window of its own,
    // not maximised, without a maximise button.
    WindowSpec entry;
    entry.create = [] { return new FrmScmxz; };
    entry.placement = Placement::Outside;
    entry.modality = Modality::Modal;
    entry.maximised = false;
    entry.caption = QStringLiteral("生产明细账");
    windows().add(QStringLiteral("FrmScmxz"), entry);
}

}  // namespace cc
