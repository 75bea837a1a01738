#include "vouchers/VoucherPrint.h"

#include <optional>

#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "shell/WindowRegistry.h"

namespace cc::vouchers {

namespace {
struct Pending {
    Session session;
    VoucherStore::Issue issue;
};
// The one voucher preview open (the preview is modal).
std::optional<Pending>& pending()
{
    static std::optional<Pending> p;
    return p;
}
}  // namespace

FrmRpt* showPreview(QWidget* parent, const Session& session, const VoucherStore::Issue& issue)
{
    pending() = Pending{session, issue};
    const VoucherStore store(session.db);
    report::Request request;
    request.file = issue.kind->layout;
    request.statement = store.previewStatement(issue, request.values);
    request.fields = store.previewFields(issue);
    request.billKind = issue.kind->kind;
    FrmRpt* w = report::printRequest(parent, session.db, request);
    if (!w)
        pending().reset();
    return w;
}

void installVoucherCommit()
{
    report::setVoucherCommit(
        {[](QWidget*) {
             std::optional<Pending> p = std::move(pending());
             pending().reset();
             if (!p || !p->issue.firstIssue)
                 return;  // a reprint commits nothing
             try {
                 VoucherStore(p->session.db).commit(p->issue);
             } catch (const VoucherStore::Refused& r) {
                 throw report::VoucherRefused{r.text};
             }
         },
         [] { windows().open(QStringLiteral("FrmKd")); }});
}

}  // namespace cc::vouchers
