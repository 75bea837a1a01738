#pragma once
// The report request that a print button hands to the preview: the report
// connection and result set (opened on ConnStr, read-only), the layout file
// under CReport, the built-in reports compiled into the program, where
// "打印" sends a document, and the voucher commit that the print of a voucher
// preview runs first.
//
// A print button:
//     modMain::ReportRequest.RptSql = "SELECT ... WHERE 客户编号 = ?";
//     modMain::ReportRequest.RptFile = "客户资料.rpt";
//     cc::report::printRequest(this, {typedValue});
// which opens the request and shows FrmRpt modally, or shows the error box
// and returns nullptr.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/ResultSet.h"

class QWidget;
class FrmRpt;

namespace cc::report {

class Document;

// ---------------------------------------------------------------- request

// The report connection and its result set while a request is open; both
// empty before the first print and after the preview closed.
std::optional<Db>& RptConn();
std::optional<ResultSet>& RptRs();

// Steps 2 and 3 of the print protocol: closes an open report connection and
// result set, opens the connection on the current ConnStr and reads RptSql
// with the bound values. Throws DbError (connection or statement).
void openRequest(const QVariantList& params = {});
// Releases the connection and result set (the preview's close).
void releaseRequest();

// The whole protocol: opens the request (RptSql with params) and shows the
// preview of RptFile modally. fields are extra values for the layout's
// templates. On a failure the error box ("打开数据库错误" or "打开记录集错误",
// or the layout fault) is shown, the request released, and nullptr returned.
FrmRpt* printRequest(QWidget* parent, const QVariantList& params = {}, const QVariantMap& fields = {});

// Path of a layout file of the program folder: <program folder>/CReport/<file>.
QString layoutPath(const QString& rptFile);

// ---------------------------------------------------------------- built-in reports

struct BuiltIn {
    QString name;     // Djgd, DWorker, ...
    QString command;  // the data environment's command whose rows it prints
    QString layout;   // resource path of its layout (":/reports/<name>.rpt")
};
// Finds a built-in report by name, letter case ignored; nullptr when unknown.
const BuiltIn* builtInReport(const QString& name);
// Adds or replaces a built-in report (a subsystem with a layout of its own).
void registerBuiltIn(const BuiltIn& report);

// ---------------------------------------------------------------- print target

// Sends a document to paper. The default asks the platform print dialog
// (printer or PDF file) and returns false when the user cancels it.
using PrintTarget = std::function<bool(const Document& doc, QWidget* parent)>;
void setPrintTarget(PrintTarget target);  // an empty target restores the dialog
bool print(const Document& doc, QWidget* parent);
// Writes the document as a PDF file; false when the file cannot be written.
bool printToPdf(const Document& doc, const QString& file);

// ---------------------------------------------------------------- voucher commit

// True for "采购单", "加工单" and "库存单": the print of such a preview
// commits the voucher first.
bool isVoucherKind(const QString& billKind);

// Filled in by the vouchers subsystem. commit runs when "打印" is pressed
// on a voucher preview, before anything is printed; it reads and empties the
// voucher part of the request. A DbError it throws is shown and nothing is
// printed. afterPrint runs once the preview has closed (the issuing window
// opens again).
struct VoucherCommit {
    std::function<void(QWidget* preview)> commit;
    std::function<void()> afterPrint;
};
void setVoucherCommit(VoucherCommit hook);
const VoucherCommit& voucherCommit();

}  // namespace cc::report
