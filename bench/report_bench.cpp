// Printing a long customer order: "客户订单.rpt" over 1,000 and 10,000 order
// lines read from 订单 through the print request, as the order window prints.
// For each size and engine it prints the median of several runs of:
//   - first page: from the print until the preview has drawn its first page;
//   - whole document: until every page is laid out and drawn in the preview;
//   - layout only: the same rows laid out by the engine without a window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>

#include <algorithm>
#include <cstdio>

#include "BenchEngines.h"
#include "BenchTiming.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"

using namespace cc;

namespace {

const QString OrderNo = QStringLiteral("BENCH-1");
const QString LayoutFile = QStringLiteral("客户订单.rpt");

// The shipped layout, from home/CReport of the source tree or CReport of the build.
QString shippedLayout()
{
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        for (const QString& sub : {QStringLiteral("CReport/"), QStringLiteral("home/CReport/")})
            if (dir.exists(sub + LayoutFile))
                return dir.filePath(sub + LayoutFile);
    } while (dir.cdUp());
    return {};
}

// n order lines of one order, with the text a real order carries.
void fillOrder(const Db& db, int n)
{
    db.exec(QStringLiteral("DELETE FROM 订单 WHERE 单号 = ?"), {OrderNo});
    const QStringList units{QStringLiteral("件"), QStringLiteral("箱"), QStringLiteral("打")};
    const QStringList notes{QString(), QStringLiteral("外箱唛头按客户要求"), QStringLiteral("加急"),
                            QStringLiteral("每箱 24 件，内盒独立包装，贴中英文标签")};
    db.transaction([&] {
        for (int i = 0; i < n; ++i) {
            const double qty = 10 + i % 500;
            const double price = 1.25 + (i % 97) * 0.5;
            db.insert(QStringLiteral("订单"),
                      {{QStringLiteral("单号"), OrderNo},
                       {QStringLiteral("客户编号"), QStringLiteral("KH0001")},
                       {QStringLiteral("客户名称"), QStringLiteral("岚峰贸易有限公司")},
                       {QStringLiteral("交货地点"), QStringLiteral("宁波港")},
                       {QStringLiteral("交货时间"), QDate(2013, 5, 20)},
                       {QStringLiteral("货号"), QStringLiteral("HH-%1").arg(i, 6, 10, QLatin1Char('0'))},
                       {QStringLiteral("数量"), qty},
                       {QStringLiteral("单位"), units.at(i % units.size())},
                       {QStringLiteral("单价"), price},
                       {QStringLiteral("件数"), double(i % 40 + 1)},
                       {QStringLiteral("金额"), qty * price},
                       {QStringLiteral("备注"), notes.at(i % notes.size())}});
        }
    });
}

struct Run {
    double firstPage = 0, whole = 0, layoutOnly = 0;
    int pages = 0;
};

Run printOnce(const Db& db, const QString& pdf)
{
    Run run;
    const report::Request request{LayoutFile, QStringLiteral("SELECT * FROM 订单 WHERE 单号 = ? ORDER BY id"), {OrderNo}};
    QElapsedTimer t;
    t.start();
    FrmRpt* w = report::printRequest(nullptr, db, request);
    if (!w)
        throw DbError(QStringLiteral("预览未打开：") + msg::script::texts().join(QLatin1Char('\n')));
    auto* viewer = w->findChild<QPrintPreviewWidget*>(QStringLiteral("CRViewer91"));
    // The preview opens with its first page laid out and drawn in the viewer.
    while (w->pagesShown() < 1 || viewer->pageCount() < 1)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    run.firstPage = t.elapsed();
    while (w->isLayingOut())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    run.whole = t.elapsed();
    run.pages = viewer->pageCount();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QString error;
    const report::Layout layout = report::Layout::load(report::layoutPath(LayoutFile), &error);
    const ResultSet rows = report::readRequest(db, request);
    t.restart();
    const report::Document doc(layout, rows);
    run.layoutOnly = t.elapsed();
    if (!pdf.isEmpty())
        report::printToPdf(doc, pdf);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("Time to the first page and to the whole document of a long order."),
                    QStringLiteral("an existing PostgreSQL database (created when missing; "
                                              "its order lines of BENCH-1 are replaced)"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("order lines, comma separated"), QStringLiteral("sizes"),
                 QStringLiteral("1000,10000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("runs per figure (median)"), QStringLiteral("n"),
                 QStringLiteral("3")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("also write the document laid out to this PDF file"),
                 QStringLiteral("file")});
    p.process(app);

    const QString layoutSource = shippedLayout();
    if (layoutSource.isEmpty()) {
        std::fprintf(stderr, "客户订单.rpt not found\n");
        return 1;
    }
    QList<int> sizes;
    for (const QString& s : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << s.trimmed().toInt();
    const int reps = qMax(1, p.value(QStringLiteral("reps")).toInt());
    msg::script::enable();  // a box would wait for an answer: it is recorded instead

    return bench::onEngines(p, true, [&](const Db& db, const QString& engineName) {
        // The print reads on the program's connection: the bench database.
        QTemporaryDir folder;
        if (engineName == QStringLiteral("SQLite")) {
            modMain::DbSettings.DbServer = QStringLiteral("sqlite");
            modMain::DbSettings.DbName = QStringLiteral("bench");
        } else {
            setProgramFolder(folder.path());
            modMain::DbSettings.DbServer = p.value(QStringLiteral("pg"));
            modMain::DbSettings.DbUser = p.value(QStringLiteral("pg-user"));
            modMain::DbSettings.DbPassword = p.value(QStringLiteral("pg-password"));
            modMain::DbSettings.DbName = p.value(QStringLiteral("pg-database"));
        }
        modMain::RebuildConnStr();
        QDir().mkpath(programPath(QStringLiteral("CReport")));
        QFile::remove(report::layoutPath(LayoutFile));
        QFile::copy(layoutSource, report::layoutPath(LayoutFile));

        QList<double> firstPages;
        for (int n : sizes) {
            fillOrder(db, n);
            QList<double> first, whole, layoutOnly;
            int pages = 0;
            for (int r = 0; r < reps; ++r) {
                const Run run = printOnce(db, p.value(QStringLiteral("pdf")));
                first << run.firstPage;
                whole << run.whole;
                layoutOnly << run.layoutOnly;
                pages = run.pages;
            }
            std::printf("%-10s %6d lines %4d pages: first page %6.0f ms, whole document %6.0f ms, layout only %6.0f ms\n",
                        qPrintable(engineName), n, pages, bench::median(first), bench::median(whole), bench::median(layoutOnly));
            std::fflush(stdout);
        }
        db.exec(QStringLiteral("DELETE FROM 订单 WHERE 单号 = ?"), {OrderNo});
        Db::closeAll();
    });
}
