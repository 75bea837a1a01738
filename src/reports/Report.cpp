/*
 * Carries a print from the reading of its rows to the preview, and sends a laid-out document to a
 * printer, a substitute target or a PDF file. Rows are read at once or in the background, and both
 * ways end in FrmRpt::showRequest; the preview's print button later comes back through print().
 * The built-in reports, the target and the choice share one process-wide state, so a setter
 * affects only prints sent after it. printToPdf() bypasses that state and beforeSend.
 */
#include "reports/Report.h"

#include "core/BackgroundRead.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPdfWriter>
#include <QPrinter>
#include <QSqlQuery>

#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "core/ProgramFolder.h"
#include "reports/ReportLayout.h"

// The layouts of the built-in reports are compiled into this library.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace cc::report {

namespace {

struct State {
    PrintTarget target;
    PrintChoice choice;
    QList<BuiltIn> builtIns{
        {QStringLiteral("Djgd"), QStringLiteral("Cmdjiagong"), QStringLiteral(":/reports/Djgd.rpt")},
        {QStringLiteral("DWorker"), QStringLiteral("CmdWorkJl"), QStringLiteral(":/reports/DWorker.rpt")},
        {QStringLiteral("DWorkCount"), QStringLiteral("CmdWorkHZ"), QStringLiteral(":/reports/DWorkCount.rpt")},
        {QStringLiteral("DXjjzd"), QStringLiteral("CmdRjz"), QStringLiteral(":/reports/DXjjzd.rpt")},
        {QStringLiteral("DLtdZd"), QStringLiteral("CmdLtdZd"), QStringLiteral(":/reports/DLtdZd.rpt")},
        {QStringLiteral("Dcpbjd"), QStringLiteral("CmdBjMx"), QStringLiteral(":/reports/Dcpbjd.rpt")},
    };
};

State& state()
{
    // Built on first use, with the compiled-in layouts registered before a caller can get a
    // ":/reports/" path from the list.
    static State s = [] {
        initReportResources();
        return State{};
    }();
    return s;
}

bool dialogTarget(const Document& doc, QWidget* parent, const std::function<bool()>& beforeSend)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.layout().pageLayout());
    printer.setDocName(doc.layout().title);
    if (!msg::printDialog(parent, printer))
        return false;
    // Runs after the dialog is accepted and before painting starts, so a false here leaves the
    // printer without a job.
    if (beforeSend && !beforeSend())
        return false;
    return doc.print(&printer);
}

}  // namespace

ResultSet readRequest(const Db& db, const Request& request)
{
    QSqlQuery q = db.query(request.statement, request.values);
    return ResultSet::fromQuery(q);
}

FrmRpt* printRequest(QWidget* parent, const Db& db, const Request& request)
{
    auto rows = ui::attempt(parent, [&] { return readRequest(db, request); }, QStringLiteral("打开记录集错误"));
    if (!rows)
        return nullptr;
    return FrmRpt::showRequest(parent, request, std::move(*rows));
}

void printRequestLater(QWidget* parent, const Db& db, const Request& request, std::function<void(FrmRpt*)> shown)
{
    // The callback holds its own copies of db and request, because this call can return before the
    // rows arrive.
    BackgroundRead::start(db, request.statement, request.values, parent,
                          [parent, db, request, shown = std::move(shown)](const BackgroundRead::Result& r) {
                              // A failed background read is repeated by printRequest, which shows
                              // the error box if it fails again; shown then gets nullptr.
                              FrmRpt* w = r.ok ? FrmRpt::showRequest(parent, request, ResultSet(r.names, r.rows))
                                               : printRequest(parent, db, request);
                              if (shown)
                                  shown(w);
                          });
}

QString layoutPath(const QString& rptFile) { return programPath(QStringLiteral("CReport/") + rptFile); }

const BuiltIn* builtInReport(const QString& name)
{
    // The pointer returned leads into the shared list, so don't keep it across registerBuiltIn(),
    // whose append may move the entries.
    for (const BuiltIn& b : state().builtIns)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

void registerBuiltIn(const BuiltIn& report)
{
    for (BuiltIn& b : state().builtIns)
        if (b.name.compare(report.name, Qt::CaseInsensitive) == 0) {
            b = report;
            return;
        }
    state().builtIns << report;
}

void setPrintTarget(PrintTarget target) { state().target = std::move(target); }
void setPrintChoice(PrintChoice choice) { state().choice = std::move(choice); }

bool print(const Document& doc, QWidget* parent, const std::function<bool()>& beforeSend)
{
    if (!state().target)
        return dialogTarget(doc, parent, beforeSend);
    // The choice is asked only when a target is set; without one, the real dialog decides.
    if (state().choice && !state().choice(parent))
        return false;
    if (beforeSend && !beforeSend())
        return false;
    return state().target(doc, parent);
}

bool printToPdf(const Document& doc, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool ok = false;
    {
        // The inner block destroys the writer, which finishes and closes the file, before its size
        // is read below.
        QPdfWriter writer(file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("澄川ERP管理系统"));
        writer.setTitle(doc.layout().title);
        ok = doc.print(&writer);
    }
    return ok && QFileInfo(file).size() > 0;
}

}  // namespace cc::report
