#pragma once
// The voucher between its preview and its print: the issue prepared at the
// double-click, committed by the preview's "打印" once the print is sent.

#include "core/Session.h"
#include "vouchers/VoucherStore.h"

class QWidget;
class FrmRpt;

namespace cc::vouchers {

// Shows the preview of the issue, whose "打印" commits it (a first issue;
// a reprint commits nothing); nullptr after an error box.
FrmRpt* showPreview(QWidget* parent, const Session& session, const VoucherStore::Issue& issue);

}  // namespace cc::vouchers
