#include "vouchers/VoucherPrint.h"

#include <QTimer>

#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "shell/WindowRegistry.h"

namespace cc::vouchers {

namespace {
void giveBack(const VoucherStore& store, const VoucherStore::Issue& issue)
{
    try {
        store.release(issue);
    } catch (const DbError&) {
        // Not given back now (the connection is gone): it comes back when its lease runs out.
    }
}
}  // namespace

FrmRpt* showPreview(QWidget* parent, const Session& session, const VoucherStore::Issue& issue)
{
    const VoucherStore store(session.db);
    report::Request request;
    request.file = issue.kind->layout;
    request.statement = store.previewStatement(issue, request.values);
    request.fields = store.previewFields(issue);
    request.billKind = issue.kind->kind;
    // The print commits a first issue (a reprint commits nothing). A refusal
    // closes the preview; a failed commit (DbError) keeps the voucher: the
    // preview stays open and its next print tries the commit again.
    request.commit = [session, issue] {
        if (!issue.firstIssue)
            return;
        VoucherStore(session.db).commit(issue);
    };
    // Once printed, the issuing window opens again.
    request.afterPrint = [] { windows().open(QStringLiteral("FrmKd")); };
    FrmRpt* w = report::printRequest(parent, session.db, request);
    if (!w) {
        giveBack(store, issue);
        return w;
    }
    // The number stays this preview's while it is open, and goes back for the
    // next preview of the kind once it closes without the voucher issued (a
    // printed voucher's number is no longer held: nothing goes back).
    if (!issue.holder.isEmpty()) {
        auto* renewal = new QTimer(w);
        renewal->setInterval(DocumentNumbers::lease().renewSeconds * 1000);
        QObject::connect(renewal, &QTimer::timeout, w, [store, issue] {
            try {
                store.renew(issue);
            } catch (const DbError&) {
                // Renewed at the next beat; the print finds out whether it still holds it.
            }
        });
        renewal->start();
    }
    QObject::connect(w, &QObject::destroyed, [store, issue] { giveBack(store, issue); });
    return w;
}

}  // namespace cc::vouchers
