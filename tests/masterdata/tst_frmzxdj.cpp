// Cartons: adding one after another, deleting the shown carton by its
// identity, nothing lost on closing, and the carton list printed with
// exactly the stored cartons.
#include <QtTest>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "core/ProgramFolder.h"
#include "datacontrols/RecordSource.h"
#include "core/SharedState.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "masterdata/FrmZxdj.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromUtf8(name)); }
void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromUtf8(name))->click(); }
// Returns the value insert gives, which the delete test compares with the id of the row that is
// left.
QVariant addCarton(const Db& db, const QString& xh, const QString& mark, double stock)
{
    return db.insert(QStringLiteral("纸箱表"), {{QStringLiteral("序号"), xh}, {QStringLiteral("唛头"), mark},
                                                {QStringLiteral("库存数量"), stock}});
}
int cartons(const Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 纸箱表")).toInt(); }
}  // namespace

// The window's buttons are pressed by object name, with answers queued beforehand for any
// question. What counts is then read from 纸箱表 itself, so a box that looks right over a wrong row
// still fails.
class TestFrmZxdj : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    void emptyTableHasNothingToDelete()
    {
        TestHome home;
        auto* w = new FrmZxdj(home.session());
        w->show();
        QVERIFY(box(w, "TxtXh")->text().isEmpty());
        click(w, "Command1");
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("数据库中查无数据！")});
        // Neither button may add a message in an empty table, so the count stays at the one from
        // Command1.
        click(w, "Command2");
        click(w, "Command3");
        QCOMPARE(msg::script::texts().size(), 1);
    }

    // A carton that has only been begun is not in the table yet, so Command1 answers as for an
    // empty table, and pressing it must not store the carton either.
    void cartonBegunInAnEmptyTableHasNothingToDelete()
    {
        TestHome home;
        auto* w = new FrmZxdj(home.session());
        w->show();
        click(w, "CmdAdd");
        box(w, "TxtXh")->setText(QStringLiteral("7"));
        click(w, "Command1");
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("数据库中查无数据！")});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 纸箱表")).toInt(), 0);
    }

    void secondAddStoresTheFirstCartonAsTyped()
    {
        TestHome home;
        auto* w = new FrmZxdj(home.session());
        w->show();
        click(w, "CmdAdd");
        box(w, "TxtXh")->setText(QStringLiteral("7"));
        w->findChild<QPlainTextEdit*>(QStringLiteral("TxtHH"))->setPlainText(QStringLiteral("A1\nA2"));
        // The units typed behind the numbers must not spoil them: 3.5元 is stored as 3.5 and 200个
        // as 200.
        box(w, "TxtDJ")->setText(QStringLiteral("3.5元"));
        box(w, "TxtKc")->setText(QStringLiteral("200个"));
        // The second press stores the open carton without a question and begins the next one at
        // once, hence the empty box and isAdding at the end.
        click(w, "CmdAdd");
        QVERIFY(msg::script::texts().isEmpty());
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM 纸箱表"));
        QCOMPARE(row.value(QStringLiteral("序号")).toString(), QStringLiteral("7"));
        QCOMPARE(row.value(QStringLiteral("货号")).toString(), QStringLiteral("A1\nA2"));
        QCOMPARE(row.value(QStringLiteral("单价")).toDouble(), 3.5);
        QCOMPARE(row.value(QStringLiteral("库存数量")).toDouble(), 200.0);
        QVERIFY(box(w, "TxtXh")->text().isEmpty());
        QVERIFY(w->source()->isAdding());
    }

    void closingWithABegunCartonAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes stores") << true;
        QTest::newRow("no drops") << false;
    }
    void closingWithABegunCartonAsks()
    {
        QFETCH(bool, yes);
        TestHome home;
        auto* w = new FrmZxdj(home.session());
        w->show();
        click(w, "CmdAdd");
        box(w, "TxtXh")->setText(QStringLiteral("9"));
        // Queued before the click, because Command5 closes the window and the question appears
        // during that click.
        msg::script::answer(yes ? msg::Answer::Yes : msg::Answer::No);
        click(w, "Command5");
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("离开前要对所修改的项目进行保存吗？")});
        // The table was empty, so the count alone tells whether the begun carton was stored.
        QCOMPARE(cartons(home.db()), yes ? 1 : 0);
    }

    // Both cartons bear the serial number 1, so a delete that went by 序号 could hit the wrong row
    // or both. Only the id tells them apart.
    void deleteRemovesTheShownCartonOfARepeatedSerialNumber()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant first = addCarton(db, QStringLiteral("1"), QStringLiteral("first"), 1);
        addCarton(db, QStringLiteral("1"), QStringLiteral("second"), 2);
        auto* w = new FrmZxdj(home.session());
        w->show();
        // Rows count from 0, so this shows the second carton.
        QVERIFY(w->source()->setCurrentRow(1));
        msg::script::answer(msg::Answer::Yes);
        click(w, "Command1");
        // The question names only the serial number, which is the same for both cartons; the
        // checks below find out which one went.
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("确要删除序号“1”的相关数据吗？")});
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::None);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 唛头 FROM 纸箱表")).toString(), QStringLiteral("first"));
        // One carton is left and it keeps its id, so the first row was not deleted and written
        // anew.
        QCOMPARE(db.scalar(QStringLiteral("SELECT id FROM 纸箱表")), first);
        // The boxes show no value of the deleted carton.
        QVERIFY(box(w, "Txtdw")->text() != QStringLiteral("second"));
    }

    void printPrintsExactlyTheStoredCartons()
    {
        TestHome home;
        const Db db = home.db();
        // The preview works from this layout, so it has to be in place before Command4 is pressed.
        QVERIFY(testing::installLayout(QStringLiteral("纸箱明细表.rpt")));
        addCarton(db, QStringLiteral("1"), QStringLiteral("唛头甲"), 100);
        addCarton(db, QStringLiteral("2"), QStringLiteral("唛头乙"), 50);
        // The folder and the PDF in it are removed when out goes out of scope at the end of the
        // test.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cartons.pdf"));
        QStringList printed;
        // Takes the place of the printer: it keeps the page texts for the checks below and writes
        // the same document to a PDF.
        report::setPrintTarget([&](const report::Document& doc, QWidget*) {
            printed = doc.pageTexts();
            return report::printToPdf(doc, pdf);
        });
        auto* w = new FrmZxdj(home.session());
        w->show();
        // A carton begun and stored on the question is printed with the others.
        click(w, "CmdAdd");
        box(w, "TxtXh")->setText(QStringLiteral("3"));
        // No stock quantity is typed for this carton, so the printed total counts 3 cartons but
        // stays at 100 + 50 = 150.
        box(w, "Txtdw")->setText(QStringLiteral("唛头丙"));
        msg::script::answer(msg::Answer::Yes);
        // Command4 first asks about the begun carton. The queued Yes stores it before the list is
        // built, which is why 唛头丙 is expected on paper.
        click(w, "Command4");
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        QCOMPARE(preview->request().file, QStringLiteral("纸箱明细表.rpt"));
        preview->printReport();
        // The callback refers to the local variables printed and pdf, so it is taken out once the
        // print is done and before they end.
        report::setPrintTarget({});
        const QString all = printed.join(QLatin1Char('\n'));
        // A count of exactly 1 over all pages catches a carton printed twice as well as one left
        // out.
        for (const char* mark : {"唛头甲", "唛头乙", "唛头丙"})
            QCOMPARE(all.count(QString::fromUtf8(mark)), 1);
        QVERIFY(all.contains(QStringLiteral("共 3 种纸箱，库存合计 150 个")));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

QTEST_MAIN(TestFrmZxdj)
#include "tst_frmzxdj.moc"
