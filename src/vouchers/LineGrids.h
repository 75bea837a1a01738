#pragma once
// The three lists of voucher lines that the review window and the issuing
// window show in one place: purchase (DGCg), processing (DGJg) and stock
// production (DGKc) lines, one visible at a time, each with its own record
// source. The review and issue columns are never edited in a grid.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/Session.h"
#include "vouchers/VoucherStore.h"

class QWidget;
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

namespace cc::vouchers {

struct LineGrid {
    const VoucherKind* kind = nullptr;
    RecordSource* source = nullptr;
    DataGrid* grid = nullptr;
};

// Builds the three grids ("C", "J", "K" in that order) with their columns;
// money formats of the review window when reviewFormats, else of the issuing window.
QList<LineGrid> makeLineGrids(QWidget* parent, const Session& session, const QList<QStringList>& shownColumns,
                              bool reviewFormats);
// The party label: "供应商名称" for purchase lines, "加工户姓名" otherwise.
QString partyCaption(const VoucherKind& kind);
// Every id of the source's list, all pages: the rows read so far as they
// were listed, then the rows of the pages not read yet.
QVariantList allIds(RecordSource* source);

}  // namespace cc::vouchers
