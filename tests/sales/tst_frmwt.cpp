// The consignment window: typing a line, the refusals before a line is
// stored, delete by item, clear, and the workbook read back from its file.
#include <QtTest>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "core/ProgramFolder.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "reports/Workbook.h"
#include "sales/FrmWt.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addPacking;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// The weights and carton sizes of every item these tests pack.
const QVariantMap Carton{{QStringLiteral("毛重"), 8.5},    {QStringLiteral("净重"), 7.2},
                         {QStringLiteral("尺码1"), 50.5}, {QStringLiteral("尺码2"), 40.0},
                         {QStringLiteral("尺码3"), 30.0}};

// A part of the written workbook, as text (unzip from Debian).
}  // namespace

// Follows the same pattern as the statement window's tests: a TestHome for each test, widgets
// found by object name, and results read from the recorded messages, the table and, for the
// export, the parts of the written workbook.
class TestFrmWt : public QObject {
    Q_OBJECT
    FrmWt* open(const TestHome& home)
    {
        auto* w = new FrmWt(home.session());
        w->show();
        w->activateWindow();
        // The focus checks below rely on an active window; a failure only warns and the test goes
        // on.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("consignment window not active");
        return w;
    }
    static QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Does not select the old text, so the keys join whatever the box holds. It suits a fresh
    // window or the boxes emptied by a stored line.
    static void type(QWidget* w, const char* name, const QString& text)
    {
        QLineEdit* b = box(w, name);
        b->setFocus();
        QTest::keyClicks(b, text);
    }
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

private slots:
    // A static setting, made once before the first test and valid for the whole run.
    void initTestCase() { Workbook::setShowFiles(false); }
    void cleanup() { testing::closeAllWindows(); }

    // The detail boxes stand in their frames, the weights in the frames
    // "毛重：" and "净重：", each unit on the box's line right after the box.
    void detailLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("caption");
        // Empty where no unit may stand right after the box.
        QTest::addColumn<QString>("unit");
        QTest::newRow("cartons") << "Txtjs" << "明细：" << "件数及包装：" << "";
        QTest::newRow("gross per carton") << "TxtMz" << "毛重：" << "公斤/件：" << "";
        QTest::newRow("gross total") << "TxtMzhj" << "毛重：" << "合计：" << "公斤";
        QTest::newRow("net per carton") << "TxtJz" << "净重：" << "公斤/件：" << "";
        QTest::newRow("net total") << "TxtJzhj" << "净重：" << "合计：" << "公斤";
        QTest::newRow("size") << "TxtCm" << "明细：" << "尺码：" << "CM";
        QTest::newRow("volume") << "TxtTj" << "明细：" << "体积：" << "立方米";
    }
    void detailLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        QFETCH(QString, unit);
        TestHome home;
        FrmWt* w = open(home);
        QLineEdit* b = box(w, name.toLatin1().constData());
        // The box and its labels must share this parent, since the geometry compared below is
        // relative to it.
        auto* in = qobject_cast<QGroupBox*>(b->parentWidget());
        QVERIFY(in);
        QCOMPARE(in->title(), frame);
        // The caption ends where the box begins, the unit begins where it ends.
        const auto onLine = [b](const QLabel* l) { return qAbs(l->geometry().center().y() - b->geometry().center().y()) <= 3; };
        const QLabel* before = nullptr;
        const QLabel* after = nullptr;
        // Labels nested deeper have coordinates relative to another parent and could not be
        // compared with the box.
        for (const QLabel* l : in->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (!onLine(l))
                continue;
            // Several labels can stand on one line. The one furthest right among those left of the
            // box is its caption; in the same way, the one furthest left after the box is the
            // candidate for its unit.
            if (l->geometry().right() < b->x() && (!before || l->x() > before->x()))
                before = l;
            if (l->x() > b->geometry().right() && (!after || l->x() < after->x()))
                after = l;
        }
        QVERIFY(before);
        // The caption as written, its key mark ("(&J)") aside.
        QCOMPARE(QString(before->text()).remove(QRegularExpression(QStringLiteral("\\(&\\w\\)"))), caption);
        if (unit.isEmpty()) {
            // A label further than 10 pixels away belongs to the next field, so it does not count
            // as a unit.
            QVERIFY(!after || after->x() - b->geometry().right() > 10);
        } else {
            QVERIFY(after);
            QCOMPARE(after->text(), unit);
            QVERIFY(after->x() - b->geometry().right() <= 10);
        }
    }

    // The buttons stand in a column at the right, beside the item box and
    // the frame "明细：", never over the frame; the list below shows no row
    // identity.
    void buttonsAtTheRight()
    {
        TestHome home;
        home.db().insert(QStringLiteral("出口委托"), {{QStringLiteral("货号"), QStringLiteral("A1")}});
        FrmWt* w = open(home);
        w->resize(900, 600);
        // Lets the layout settle after the resize; the positions read before that could be the old
        // ones.
        QCoreApplication::processEvents();
        const auto* frame = w->findChild<QGroupBox*>(QStringLiteral("Fr1"));
        QVERIFY(frame);
        // The frame, the item box and the buttons may have different parents, so all are mapped to
        // window coordinates before being compared.
        const QRect details(frame->mapTo(w, QPoint(0, 0)), frame->size());
        const QRect item(box(w, "TxtBh")->mapTo(w, QPoint(0, 0)), box(w, "TxtBh")->size());
        int top = -1;
        for (const char* name : {"CmdAdd", "CmdDelete", "CmdPrint", "CmdExit", "CmdCls"}) {
            const auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
            const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
            QVERIFY2(r.left() > details.right() && r.left() > item.right(), name);
            // Each button must begin below the bottom of the one before. QRect::bottom() is the
            // last row inside, so a button at 10 with height 25 ends at 34 and the next may start
            // at 35.
            QVERIFY2(r.top() > top && r.bottom() < details.bottom(), name);  // in their order, beside the frame
            top = r.bottom();
        }
        const auto* grid = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        QVERIFY(grid->y() > details.bottom());
        const int id = grid->columnOf(QStringLiteral("id"));
        // The column may be absent or hidden. The first test also keeps -1 from being passed on as
        // a column.
        QVERIFY(id < 0 || grid->isColumnHidden(id));
        QVERIFY(grid->columnOf(QStringLiteral("体积")) >= 0);
    }

    void typedLinesDeleteAndClear()
    {
        TestHome home;
        addPacking(home.db(), QStringLiteral("A1"), 12, {.unit = QStringLiteral("PCS"), .more = Carton});
        // Packing rate 0, for the refusal further down.
        addPacking(home.db(), QStringLiteral("Z0"), 0, {.unit = QStringLiteral("PCS"), .more = Carton});
        FrmWt* w = open(home);
        type(w, "TxtBh", QStringLiteral("A1"));
        // No other item begins with A1, so the focus moves on by itself once the number is
        // complete.
        QVERIFY(box(w, "TxtBzhj")->hasFocus());
        type(w, "TxtBzhj", QStringLiteral("100"));
        // 100 / 12, shown with 15 significant digits; cartons are not rounded to whole ones.
        QCOMPARE(box(w, "Txtjs")->text(), QStringLiteral("8.33333333333333"));
        // Whole sizes lose their decimals: 40.0 is shown as 40, while 50.5 stays.
        QCOMPARE(box(w, "TxtCm")->text(), QStringLiteral("50.5×40×30"));
        click(w, "CmdAdd");
        QVERIFY(box(w, "TxtBh")->hasFocus());
        // The same item may be stored twice, which gives the deletion below two rows to remove.
        type(w, "TxtBh", QStringLiteral("A1"));
        type(w, "TxtBzhj", QStringLiteral("12"));
        click(w, "CmdAdd");
        type(w, "TxtBh", QStringLiteral("Z0"));
        type(w, "TxtBzhj", QStringLiteral("12"));
        // With rate 0 the cartons stay empty instead of dividing by zero; the refusal itself comes
        // on adding.
        QVERIFY(box(w, "Txtjs")->text().isEmpty());
        script::clear();
        click(w, "CmdAdd");
        QCOMPARE(script::texts(), QStringList{"此货号包装率为0，请先修改包装资料！"});
        // The two A1 lines; Z0 was not stored.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 出口委托")).toInt(), 2);

        script::clear();
        script::answer(msg::Answer::Yes);
        click(w, "CmdDelete");
        // The question names A1 although Z0 was the item typed last, so the item to delete is not
        // simply the last one typed.
        QCOMPARE(script::texts(), QStringList{"确实要删除货号为：A1的数据吗？"});
        // One confirmation removes both rows of the item, not just one.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 出口委托")).toInt(), 0);
        script::clear();
        click(w, "CmdCls");
        QCOMPARE(script::texts(), QStringList{"数据库中无任何数据！！"});
    }

    void workbookReadBack()
    {
        TestHome home;
        // Points the program folder at the test's own directory, so the workbook is written there.
        setProgramFolder(home.dir());
        addPacking(home.db(), QStringLiteral("A1"), 12, {.unit = QStringLiteral("PCS"), .more = Carton});
        // The volume is stored as text and the unit price is left out; the cell checks below
        // depend on both.
        home.db().insert(QStringLiteral("出口委托"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("件数"), 10.0},
                                                   {QStringLiteral("单位"), QStringLiteral("PCS")}, {QStringLiteral("体积"), QStringLiteral("0.6")}});
        FrmWt* w = open(home);
        script::clear();
        click(w, "CmdXls");
        // A successful export says nothing.
        QCOMPARE(script::texts(), QStringList{});
        const QString file = FrmWt::workbookPath();
        QVERIFY(QFile::exists(file));
        // An xlsx file is a zip archive of XML parts; the cells, merges and page setup are in this
        // one.
        const QString sheet = testing::unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The title spans row 1 and the column heads take rows 3 and 4, so the first line of data
        // is in row 5.
        for (const char* ref : {"A1:L1", "A3:A4", "F3:F4", "G3:H3", "I3:J3", "K3:K4", "L3:L4"})
            QVERIFY2(sheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QString::fromLatin1(ref))), ref);
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"B5\"")));
        QVERIFY(sheet.contains(QStringLiteral("<v>10</v>")));               // 件数 a number
        // t="s" marks a cell whose value is an index into the shared strings, which is how a text
        // differs from a number here.
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"L5\"[^>]*t=\"s\"")).match(sheet).hasMatch());  // 体积 a text
        QVERIFY(!sheet.contains(QStringLiteral("<c r=\"F5\"")));            // no unit price: empty
        QVERIFY(sheet.contains(QStringLiteral("horizontalCentered=\"1\"")));
        QVERIFY(sheet.contains(QStringLiteral("verticalCentered=\"1\"")));
        QVERIFY(sheet.contains(QStringLiteral("gridLines=\"1\"")));
        const QString styles = testing::unzipped(file, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains(QStringLiteral("隶书")));
        QVERIFY(styles.contains(QStringLiteral("<sz val=\"26\"/>")));
        // The title text is kept in the shared strings, so it would not be found in the sheet
        // part.
        QVERIFY(testing::unzipped(file, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("海运出口委托书")));
    }

    void folderThatCannotBeMade()
    {
        TestHome home;
        setProgramFolder(home.dir());
        // A plain file with the folder's name makes creating the folder fail on any system,
        // without touching permissions.
        QFile blocker(home.path(QStringLiteral("EXCReport")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FrmWt* w = open(home);
        script::clear();
        click(w, "CmdXls");
        // Exactly one message, and it must name the folder, so the user can tell what stands in
        // the way.
        QCOMPARE(script::texts().size(), 1);
        QVERIFY(script::texts().first().contains(QStringLiteral("EXCReport")));
        QVERIFY(!QFile::exists(FrmWt::workbookPath()));
    }
};

QTEST_MAIN(TestFrmWt)
#include "tst_frmwt.moc"
