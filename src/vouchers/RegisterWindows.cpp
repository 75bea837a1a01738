/*
 * Fills the registry returned by windows() with one factory per window name, so a window can be
 * opened by name alone, as the voucher preview does with FrmKd after printing. No window is built
 * here: each factory makes its own from the Session it is handed when it is called. Windows that
 * need a caption, placement, modality or size of their own go in as a filled WindowEntry, the
 * others as a bare factory.
 */
#include "vouchers/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmFind_work.h"
#include "vouchers/FrmJz.h"
#include "vouchers/FrmKp.h"
#include "vouchers/FrmRtj.h"
#include "vouchers/FrmXjzd.h"
#include "vouchers/FrmYtj.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmYsYf.h"
#include "vouchers/FrmZmxq.h"

namespace cc {

void registerVoucherWindows()
{
    windows().add(QStringLiteral("FrmCK"), [](const Session& s) { return new FrmCK(s); });
    windows().add(QStringLiteral("FrmKd"), [](const Session& s) { return new FrmKd(s); });
    windows().add(QStringLiteral("FrmYsYf"), [](const Session& s) { return new FrmYsYf(s); });
    // The payment and details dialogs: fixed modal dialogs of their own; their
    // openers hand them the voucher (FrmFk::openFor, FrmZmxq::openFor).
    for (const auto& [name, caption] : {std::pair{"FrmFk", "付款"}, std::pair{"FrmZmxq", "账目详情"}}) {
        WindowEntry dialog;
        // The factory is kept after this loop ends, so it captures its own copy of the name.
        const QString target = QString::fromLatin1(name);
        dialog.create = [target](const Session& s) -> QWidget* {
            if (target == QStringLiteral("FrmFk"))
                return new FrmFk(s);
            // Every name but FrmFk ends here, so a name added to the loop's list needs its own
            // branch above.
            return new FrmZmxq(s);
        };
        dialog.placement = Placement::Outside;
        dialog.modality = Modality::Modal;
        dialog.maximised = false;
        // Captions are UTF-8: 付款 is six bytes, which fromLatin1 would turn into six wrong
        // characters.
        dialog.caption = QString::fromUtf8(caption);
        windows().add(target, dialog);
    }
    windows().add(QStringLiteral("FrmRtj"), [](const Session& s) { return new FrmRtj(s); });
    windows().add(QStringLiteral("FrmFind_work"), [](const Session& s) { return new FrmFind_work(s); });
    // Finance windows no menu item opens: the cash journal entry (a fixed
    // window, not maximised), its query, the month and year statistics and
    // the voucher splash (modal, standing outside).
    auto finance = [](const char* target, const char* caption, std::function<QWidget*(const Session&)> create,
                      bool maximised = true, Placement placement = Placement::Child,
                      Modality modality = Modality::Modeless) {
        WindowEntry entry;
        // std::function converts each factory's own window pointer to QWidget*, so the lambdas
        // below need no spelled-out return type.
        entry.create = std::move(create);
        entry.caption = QString::fromUtf8(caption);
        entry.maximised = maximised;
        entry.placement = placement;
        entry.modality = modality;
        windows().add(QString::fromLatin1(target), entry);
    };
    finance("FrmJz", "现金日记帐", [](const Session& s) { return new FrmJz(s); }, false);
    finance("FrmXjzd", "现金日记帐查询", [](const Session& s) { return new FrmXjzd(s); });
    finance("FrmYtj", "现金账月明细统计", [](const Session& s) { return new FrmYtj(s); });
    // FrmNtj has no header of its own among the includes; its class arrives through another one.
    finance("FrmNtj", "现金账目年明细统计", [](const Session& s) { return new FrmNtj(s); });
    finance("FrmKp", "加工凭证", [](const Session& s) { return new FrmKp(s); }, false, Placement::Outside,
            Modality::Modal);
}

}  // namespace cc
