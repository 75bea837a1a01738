/*
 * Fills the window registry with a factory for each of the master-data windows listed here, keyed
 * by the window's class name. A factory builds its window only when it is called, from the session
 * passed at that moment, so registering creates no window and needs no login. The last step makes
 * a report known through a static call, without a window.
 */
#include "masterdata/RegisterWindows.h"

#include <QString>

#include "shell/WindowRegistry.h"
#include "masterdata/FrmCg.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "masterdata/FrmGys.h"
#include "masterdata/FrmHh.h"
#include "masterdata/FrmInsert.h"
#include "masterdata/FrmKH.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/FrmSskc.h"
#include "masterdata/FrmZxdj.h"

namespace cc::masterdata {

void registerMasterdataWindows()
{
    WindowRegistry& registry = windows();
    // The lambda captures nothing and returns a window made with new and given no parent.
    registry.add(QStringLiteral("FrmInsert"), [](const Session& s) { return new FrmInsert(s); });
    registry.add(QStringLiteral("FrmHh"), [](const Session& s) { return new FrmHh(s); });
    registry.add(QStringLiteral("FrmZxdj"), [](const Session& s) { return new FrmZxdj(s); });
    registry.add(QStringLiteral("FrmSskc"), [](const Session& s) { return new FrmSskc(s); });
    registry.add(QStringLiteral("FrmKH"), [](const Session& s) { return new FrmKH(s); });
    registry.add(QStringLiteral("FrmGys"), [](const Session& s) { return new FrmGys(s); });
    registry.add(QStringLiteral("FrmFindKh"), [](const Session& s) { return new FrmFindKh(s); });
    registry.add(QStringLiteral("FrmFindGys"), [](const Session& s) { return new FrmFindGys(s); });
    registry.add(QStringLiteral("FrmCg"), [](const Session& s) { return new FrmCg(s); });
    // The rules window is opened by no menu item; its report is known all the same.
    FrmLtdZd::registerReport();
}

}  // namespace cc::masterdata
