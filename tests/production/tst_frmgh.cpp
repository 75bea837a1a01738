// The register of work handed out driven as a user would: a row added and
// saved, a begun row stored by moving or closing, edits by id, the three
// searches and the whole register printed as Djgd (without the phone).
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "all/Windows.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/RecordSource.h"
#include "production/FrmGh.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Drives the register through the window registry: each test gives the registry its home's
// session, opens FrmGh, finds boxes and buttons by object name, and compares the record source or
// the jiagong table with what was typed. The session is set before openRegister(), because the
// registry makes the window. type() flushes the typing pauses, so a search has run when it
// returns. init() empties the message script and cleanup() closes the windows, so no message or
// window passes from one test to the next.
QLineEdit* box(QWidget* w, const QString& name) { return w->findChild<QLineEdit*>(name); }
// The name must be a button's object name: findChild gives null otherwise, and the callers use the
// pointer at once.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
// Replaces the whole text, since insert() overwrites the selection made just before it.
void type(QLineEdit* b, const QString& text)
{
    b->setFocus();
    b->selectAll();
    b->insert(text);
    cc::TypingPause::flushAll();  // the search that follows the typing pause
}
FrmGh* openRegister() { return qobject_cast<FrmGh*>(windows().open(QStringLiteral("FrmGh"))); }
// The first three values are QVariants so that a test can store NULL with an empty one. The
// quantities are fixed at 100 and 90, which lets a test recognise another value it writes.
void addRow(const Db& db, const QVariant& name, const QVariant& item, const QVariant& address, const QString& phone = {})
{
    db.insert(QStringLiteral("jiagong"), {{QStringLiteral("姓名"), name}, {QStringLiteral("货号"), item},
                                         {QStringLiteral("地址"), address}, {QStringLiteral("电话"), phone},
                                         {QStringLiteral("发活数"), 100}, {QStringLiteral("收活数"), 90}});
}
// Counts the stored rows, whatever the window lists at the moment.
int rows(const Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM jiagong")).toInt(); }
}  // namespace

class TestFrmGh : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { script::clear(); }
    void cleanup() { testing::closeAllWindows(); }

    void addAndSaveStoreOneRow()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        FrmGh* w = openRegister();
        QVERIFY(w);
        QVERIFY(box(w, QStringLiteral("TxtJg_0"))->isReadOnly());
        // One button both begins and stores a row. The first click unlocks the boxes and changes
        // the caption to SaveCaption; the second stores the row, locks the boxes and brings
        // AddCaption back.
        button(w, "CmdAddNew")->click();
        QCOMPARE(button(w, "CmdAddNew")->text(), FrmGh::SaveCaption);
        QVERIFY(!box(w, QStringLiteral("TxtJg_0"))->isReadOnly());
        type(box(w, QStringLiteral("TxtJg_0")), QStringLiteral("刘大"));
        type(box(w, QStringLiteral("TxtJg_3")), QStringLiteral("A1"));
        type(box(w, QStringLiteral("TxtJg_4")), QStringLiteral("120"));
        button(w, "CmdAddNew")->click();
        QCOMPARE(button(w, "CmdAddNew")->text(), FrmGh::AddCaption);
        QVERIFY(box(w, QStringLiteral("TxtJg_0"))->isReadOnly());
        QCOMPARE(rows(db), 1);
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT * FROM jiagong"));
        QCOMPARE(row.value(QStringLiteral("姓名")).toString(), QStringLiteral("刘大"));
        QCOMPARE(row.value(QStringLiteral("发活数")).toInt(), 120);

        // A begun row is stored when the window closes.
        button(w, "CmdAddNew")->click();
        type(box(w, QStringLiteral("TxtJg_0")), QStringLiteral("陈二"));
        QVERIFY(w->close());
        QCOMPARE(rows(db), 2);
        // Neither the save nor the close showed a message, so the begun row was stored without a
        // question.
        QVERIFY(script::texts().isEmpty());
    }

    void beganRowStoredByMovingAndEditsGoById()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addRow(db, QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("东村"));
        // Equal to the row before in each column written here, so their values cannot tell the two
        // apart.
        addRow(db, QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("东村"));
        FrmGh* w = openRegister();
        RecordSource* src = w->source();
        button(w, "CmdAddNew")->click();
        type(box(w, QStringLiteral("TxtJg_0")), QStringLiteral("李四"));
        // Leaving the begun row stores it as the third and ends the adding state, as the caption
        // shows.
        QVERIFY(src->setCurrentRow(0));
        QCOMPARE(rows(db), 3);
        QCOMPARE(button(w, "CmdAddNew")->text(), FrmGh::AddCaption);
        // Two equal rows: a change of the second touches the second only.
        QCOMPARE(src->writeCell(1, QStringLiteral("收活数"), 77), RecordSource::WriteResult::Written);
        // Counted in the table: a write that looked for its row by the cell values would have
        // changed both and given 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM jiagong WHERE 收活数 = 77")).toInt(), 1);
    }

    void searchesUseTheirOwnBox()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addRow(db, QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("东村"));
        addRow(db, QStringLiteral("李四"), QStringLiteral("B2"), QStringLiteral("西村"));
        // A row with NULL in the three searched columns. NULL matches no LIKE pattern, not even
        // '%%', so this row returns only if an emptied box applies no condition.
        addRow(db, QVariant(), QVariant(), QVariant());
        FrmGh* w = openRegister();
        RecordSource* src = w->source();
        type(box(w, QStringLiteral("TxtName")), QStringLiteral("张"));
        QCOMPARE(src->count(), 1);
        // With both boxes applied, 张 and B would have no row in common and the count would be 0.
        type(box(w, QStringLiteral("TxtID")), QStringLiteral("B"));  // the name box is not applied
        QCOMPARE(src->count(), 1);
        QCOMPARE(src->value(0, QStringLiteral("姓名")).toString(), QStringLiteral("李四"));
        type(box(w, QStringLiteral("TxtAddress")), QStringLiteral("村"));
        QCOMPARE(src->count(), 2);
        // clear() does not go through type(), so the pause is flushed separately.
        box(w, QStringLiteral("TxtAddress"))->clear();
        TypingPause::flushAll();
        QCOMPARE(src->count(), 3);  // the row without an address too
    }

    void typedWildcardsMatchThemselves_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("percent in a name") << "TxtName" << "张%三" << "张%三";
        // The last column holds the name of the expected row, whichever box is searched: item A_1
        // belongs to 王'五.
        QTest::newRow("underscore in an item") << "TxtID" << "A_1" << "王'五";
        // A quote pasted into the SQL text as it stands would end the literal early and break the
        // query.
        QTest::newRow("quote in a name") << "TxtName" << "王'五" << "王'五";
        QTest::newRow("percent in an address") << "TxtAddress" << "东%村" << "张%三";
    }
    void typedWildcardsMatchThemselves()
    {
        // A typed % _ or quote matches that character only: as patterns,
        // each text would match every row.
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // The rows are near misses of each other. As a pattern, A_1 would match A11, A_1 and A31,
        // and 东%村 would match all three addresses, as % also stands for nothing. 张%三 would match
        // 张a三 too.
        addRow(db, QStringLiteral("张%三"), QStringLiteral("A11"), QStringLiteral("东%村1"));
        addRow(db, QStringLiteral("王'五"), QStringLiteral("A_1"), QStringLiteral("东村2"));
        addRow(db, QStringLiteral("张a三"), QStringLiteral("A31"), QStringLiteral("东a村3"));
        FrmGh* w = openRegister();
        type(box(w, boxName), typed);
        QCOMPARE(w->source()->count(), 1);
        QCOMPARE(w->source()->value(0, QStringLiteral("姓名")).toString(), found);
    }

    void printHoldsEveryRowAndNoPhone()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        addRow(db, QStringLiteral("张三"), QStringLiteral("A1"), QStringLiteral("东村"), QStringLiteral("13900001111"));
        addRow(db, QStringLiteral("李四"), QStringLiteral("B2"), QStringLiteral("西村"), QStringLiteral("13900002222"));
        FrmGh* w = openRegister();
        // The search leaves only 张三 in the list. 李四 must still be on the page below, which shows
        // that the print does not follow the search.
        type(box(w, QStringLiteral("TxtName")), QStringLiteral("张"));
        button(w, "CmdPrint")->click();
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        // The pages are joined, so a text may stand on any of them.
        const QString text = preview->document().pageTexts().join('\n');
        QVERIFY(text.contains(QStringLiteral("加 工 发 放 单")));
        QVERIFY(text.contains(QStringLiteral("张三")));
        QVERIFY(text.contains(QStringLiteral("李四")));
        QVERIFY(text.contains(QStringLiteral("总计：")));
        QVERIFY(!text.contains(QStringLiteral("13900001111")));
        const QString pdf = home.path(QStringLiteral("djgd.pdf"));
        // The document comes from the open preview, so the PDF is written before the preview
        // closes.
        QVERIFY(report::printToPdf(preview->document(), pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
        preview->close();
    }
};

QTEST_MAIN(TestFrmGh)
#include "tst_frmgh.moc"
