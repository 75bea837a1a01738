#include "vouchers/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmYsYf.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/VoucherPrint.h"

namespace cc {

void registerVoucherWindows()
{
    windows().add(QStringLiteral("FrmCK"), [](const Session& s) { return new FrmCK(s); });
    windows().add(QStringLiteral("FrmKd"), [](const Session& s) { return new FrmKd(s); });
    windows().add(QStringLiteral("FrmYsYf"), [](const Session& s) { return new FrmYsYf(s); });
    // The payment and details dialogs: fixed modal dialogs of their own; their
    // openers hand them the voucher (FrmFk::openFor, FrmZmxq::openFor).
    for (const auto& [name, caption] : {std::pair{"FrmFk", "付款"}, std::pair{"FrmZmxq", "账目详情"}}) {
        WindowSpec dialog;
        const QString target = QString::fromLatin1(name);
        dialog.create = [target](const Session& s) -> QWidget* {
            if (target == QStringLiteral("FrmFk"))
                return new FrmFk(s);
            return new FrmZmxq(s);
        };
        dialog.placement = Placement::Outside;
        dialog.modality = Modality::Modal;
        dialog.maximised = false;
        dialog.caption = QString::fromUtf8(caption);
        windows().add(target, dialog);
    }
    vouchers::installVoucherCommit();
}

}  // namespace cc
