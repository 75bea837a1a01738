#include "all/Windows.h"

#include "app/WindowRegistry.h"

namespace cc {

// Each subsystem registers its real windows here, replacing the shell's
// placeholder for the same name, for example:
//     windows().add(QStringLiteral("FrmDd"), [] { return new FrmDd; });
// The way a window is shown (inside or outside the main window, modal or
// not, maximised) stays as the shell records it unless a full WindowSpec is given.
void registerAllWindows()
{
    [[maybe_unused]] WindowRegistry& registry = windows();
}

}  // namespace cc
