#pragma once
// Printing: the report request that a print button hands to the preview (the
// layout file under CReport and the statement of its rows), the built-in
// reports compiled into the program and where "打印" sends a document.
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
#include "core/Outcome.h"
#include "core/ResultSet.h"

class QPrinter;
class QWidget;
class FrmRpt;

namespace cc::report {

class Document;

// ---------------------------------------------------------------- request

// What a print button prints: the layout file of CReport over the rows of a
// statement with its bound values; fields are extra values for the layout's
// templates (captions set at run time ...). billKind names the voucher kind of
// a voucher preview; empty for every other print.
//
// commit, when set, runs when "打印" is really sent: after the print dialog
// was accepted, before the document goes to paper (a cancelled dialog commits
// nothing and leaves the preview open). A DbError it throws is shown and
// nothing is printed; a Refused (core/Outcome.h) it throws shows its text, prints
// nothing and closes the preview. afterPrint runs once the preview has closed
// after such a print or refusal. Without commit "打印" prints and closes.
struct Request {
    QString file;
    QString statement;
    QVariantList values = {};
    QVariantMap fields = {};
    QString billKind = {};
    std::function<void()> commit = {};
    std::function<void()> afterPrint = {};
};

// Reads the request's rows on db (the window's connection). Throws DbError.
ResultSet readRequest(const Db& db, const Request& request);

// Reads the rows on db and shows the preview of the request's layout
// modally. On a failure the error box ("打开记录集错误", or the layout fault)
// is shown and nullptr returned.
FrmRpt* printRequest(QWidget* parent, const Db& db, const Request& request);

// The same with the rows read off the window's thread (a long print: the
// window answers meanwhile); shown, when given, gets the preview (nullptr
// after a failure, told as above) once the rows are read. A read that
// cannot run there runs on the window's thread as printRequest does.
void printRequestLater(QWidget* parent, const Db& db, const Request& request, std::function<void(FrmRpt*)> shown = {});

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

// Sends a document to paper. The default asks the print dialog of the
// message layer (printer or PDF file) and returns false when the user cancels it.
// Whatever the printer's resolution, it prints the pages the preview shows.
using PrintTarget = std::function<bool(const Document& doc, QWidget* parent)>;
void setPrintTarget(PrintTarget target);  // an empty target restores the dialog
// The answer of the print dialog when a target stands in for it (tests):
// false is a cancelled dialog. Empty: accepted.
using PrintChoice = std::function<bool(QWidget* parent)>;
void setPrintChoice(PrintChoice choice);
// Sends the document: the print dialog (or the target's choice) first; once
// it is accepted beforeSend runs, and a false from it sends nothing. False
// when nothing was sent.
bool print(const Document& doc, QWidget* parent, const std::function<bool()>& beforeSend = {});
// Writes the document as a PDF file; false when the file cannot be written.
bool printToPdf(const Document& doc, const QString& file);

}  // namespace cc::report
