#pragma once
// Printing: the report request that a print button hands to the preview (the
// layout file under CReport and the statement of its rows), the built-in
// reports compiled into the program, where "打印" sends a document, and the
// voucher commit that the print of a voucher preview runs first.
//
// A print button:
//     cc::report::printRequest(this, Adodc1->db(), {"客户资料.rpt", "SELECT ... WHERE 客户编号 = ?", {typedValue}});
// which reads the rows on the current connection and shows FrmRpt modally,
// or shows the error box and returns nullptr.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "core/Db.h"
#include "core/ResultSet.h"

class QPrinter;
class QWidget;
class FrmRpt;

namespace cc::report {

class Document;

// ---------------------------------------------------------------- request

// What a print button prints: the layout file of CReport over the rows of a
// statement with its bound values; fields are extra values for the layout's
// templates (captions set at run time ...). billKind is the voucher kind of a
// voucher preview, whose "打印" commits the voucher; empty for every other print.
struct Request {
    QString file;
    QString statement;
    QVariantList values = {};
    QVariantMap fields = {};
    QString billKind = {};
};

// Reads the request's rows on db (the window's connection). Throws DbError.
ResultSet readRequest(const Db& db, const Request& request);

// Reads the rows on db and shows the preview of the request's layout
// modally. On a failure the error box ("打开记录集错误", or the layout fault)
// is shown and nullptr returned.
FrmRpt* printRequest(QWidget* parent, const Db& db, const Request& request);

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
// Whatever the printer's resolution, it prints the pages the preview shows.
using PrintTarget = std::function<bool(const Document& doc, QWidget* parent)>;
void setPrintTarget(PrintTarget target);  // an empty target restores the dialog
// The answer of the print dialog when a target stands in for it (tests):
// false is a cancelled dialog. Empty: accepted.
using PrintChoice = std::function<bool(QWidget* parent)>;
void setPrintChoice(PrintChoice choice);
// Stands in for the platform print dialog on the default path (tests): it
// sets the printer up as a user would (a PDF file, a resolution) and returns
// false for a cancelled dialog. Empty: the platform dialog.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
void setPrintDialog(PrintDialog dialog);
// Sends the document: the print dialog (or the target's choice) first; once
// it is accepted beforeSend runs, and a false from it sends nothing. False
// when nothing was sent.
bool print(const Document& doc, QWidget* parent, const std::function<bool()>& beforeSend = {});
// Writes the document as a PDF file; false when the file cannot be written.
bool printToPdf(const Document& doc, const QString& file);

// ---------------------------------------------------------------- voucher commit

// True for "采购单", "加工单" and "库存单": the print of such a preview
// commits the voucher first.
bool isVoucherKind(const QString& billKind);

// Filled in by the vouchers subsystem. commit runs when "打印" of a voucher
// preview is really sent: after the print dialog was accepted, before the
// document goes to paper (a cancelled dialog commits nothing). A DbError it throws is shown and
// nothing is printed; a VoucherRefused it throws shows its text, prints
// nothing and closes the preview. afterPrint runs once the preview has
// closed after a print or a refusal (the issuing window opens again).
struct VoucherCommit {
    std::function<void(QWidget* preview)> commit;
    std::function<void()> afterPrint;
};
struct VoucherRefused {
    QString text;
};
void setVoucherCommit(VoucherCommit hook);
const VoucherCommit& voucherCommit();

}  // namespace cc::report
