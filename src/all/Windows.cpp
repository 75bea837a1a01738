#include "all/Windows.h"

#include "administration/RegisterWindows.h"
#include "masterdata/RegisterWindows.h"
#include "production/RegisterWindows.h"
#include "sales/RegisterWindows.h"
#include "staff/RegisterWindows.h"
#include "vouchers/RegisterWindows.h"

namespace cc {

// Each subsystem puts its windows' factories into the shell's window
// registry under the names the shell knows. The way a window is shown
// (inside or outside the main window, modal or not, maximised) stays as the
// shell records it unless the subsystem gives a full WindowEntry.
void registerAllWindows()
{
    masterdata::registerMasterdataWindows();
    registerSalesWindows();
    registerProductionWindows();
    registerStaffWindows();
    registerAdministrationWindows();
    registerVoucherWindows();
}

}  // namespace cc
