// The stock production orders window driven as a user would: the toolbar
// states, the checks of "存储", two saves under one number, a number taken
// elsewhere meanwhile, the household lookup, the delete of an issued line
// and the main window's shortcut toolbar hidden while it is open.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "all/Windows.h"
#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "production/FrmKc.h"
#include "production/StockOrderStore.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Works the window through its toolbar actions and named boxes, then reads the boxes, the scripted
// messages and the tables. Writes through home.otherWorkstation() make the number or the list that
// the window holds out of date before its next action. init() sets a fixed day and empties the
// message script before each test, and cleanup() closes the windows before it resets the clock. An
// answer must be scripted before the action that asks for it.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QAction* tool(FrmKc* w, int index) { return w->findChild<DataFormToolbar*>()->button(index); }
// Sets the boxes without flushing the typing pause. The quantity is passed as text, because a test
// also enters one with a unit behind it.
void fill(FrmKc* w, const QString& name, const QString& quantity)
{
    box(w, "TxtPm")->setText(name);
    box(w, "TxtJgh")->setText(QStringLiteral("张三"));
    box(w, "Txtsl")->setText(quantity);
    box(w, "TxtDw")->setText(QStringLiteral("个"));
    box(w, "Txtdj")->setText(QStringLiteral("0.5"));
    box(w, "TxtZg")->setText(QStringLiteral("李主管"));
}
FrmKc* openWindow() { return qobject_cast<FrmKc*>(windows().open(QStringLiteral("FrmKc"))); }
}  // namespace

class TestFrmKc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAllWindows(); }
    void init()
    {
        // A fixed day keeps the expected number, KC14000001, the same whenever the tests run.
        clock::set(QDateTime(QDate(2014, 3, 5), QTime(9, 0)));
        script::clear();
    }
    void cleanup()
    {
        testing::closeAllWindows();
        clock::set({});
    }

    void savesShareTheNumberOfTheOpening()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        // Read from the registry entry, so the check needs no main window.
        QCOMPARE(windows().entry(QStringLiteral("FrmKc"))->shortcutBar, ShortcutBar::Hidden);
        FrmKc* w = openWindow();
        QVERIFY(w);
        // The number is already drawn when the window opens, before anything is stored under it.
        QCOMPARE(w->number(), QStringLiteral("KC14000001"));
        QVERIFY(!box(w, "TxtPm")->isEnabled());
        QVERIFY(!tool(w, DataFormToolbar::Store)->isEnabled());
        QVERIFY(!tool(w, DataFormToolbar::Modify)->isVisible());

        // Another opening stores under the same number first.
        StockOrderEntry other{QStringLiteral("别的"), QStringLiteral("王五"), QStringLiteral("1"), QStringLiteral("个"),
                              QStringLiteral("1"), {}, QStringLiteral("主管"), {}};
        // The window goes on showing KC14000001, which is now taken. Its own first save must
        // therefore move to KC14000002.
        StockOrderStore(home.otherWorkstation()).store(QStringLiteral("KC14000001"), other);

        tool(w, DataFormToolbar::New)->trigger();
        QVERIFY(box(w, "TxtPm")->isEnabled());
        QVERIFY(tool(w, DataFormToolbar::Store)->isEnabled());
        // Blanks alone count as no name. The refusal leaves the entry open, so the boxes are
        // filled below without another New.
        box(w, "TxtPm")->setText(QStringLiteral("   "));
        tool(w, DataFormToolbar::Store)->trigger();
        QCOMPARE(script::texts(), QStringList{QStringLiteral("请输入品名！")});
        script::clear();
        // The unit behind the figure is dropped: "12件" counts as 12 in the stock checked further
        // down.
        fill(w, QStringLiteral("纸盒"), QStringLiteral("12件"));
        tool(w, DataFormToolbar::Store)->trigger();
        QCOMPARE(w->number(), QStringLiteral("KC14000002"));
        QCOMPARE(script::shown().size(), 1);  // the moved number is told
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("LabDh"))->text().contains(QStringLiteral("KC14000002")));
        // After the save Store is off again, but the boxes keep their text until the next New.
        QVERIFY(!tool(w, DataFormToolbar::Store)->isEnabled());
        QCOMPARE(box(w, "TxtPm")->text(), QStringLiteral("纸盒"));

        tool(w, DataFormToolbar::New)->trigger();
        QCOMPARE(box(w, "TxtZg")->text(), QStringLiteral("李主管"));  // 主管 stays
        QVERIFY(box(w, "TxtPm")->text().isEmpty());
        fill(w, QStringLiteral("纸盒"), QStringLiteral("8"));
        tool(w, DataFormToolbar::Store)->trigger();
        // The second save stays under KC14000002, so the number moves only when somebody else has
        // taken it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 库存生产单 WHERE 单号 = ?"), {QStringLiteral("KC14000002")}).toInt(), 2);
        // Both saves add to the stock of the same name: 12 + 8 = 20.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表 WHERE 品名 = ?"), {QStringLiteral("纸盒")}).toDouble(), 20.0);
        auto* lines = w->findChild<RecordSource*>(QStringLiteral("Adodc2"));
        // The list also holds the line of the other workstation: 1 + 2 = 3.
        QCOMPARE(lines->count(), 3);

        // The household lookup fills the boxes from the double-clicked row.
        tool(w, DataFormToolbar::New)->trigger();
        box(w, "TxtPm")->setText(QStringLiteral("纸盒"));
        TypingPause::flushAll();
        auto* lookup = w->findChild<RecordSource*>(QStringLiteral("Adodc1"));
        // Two stored lines name 纸盒 and 张三, yet the lookup shows them as one row.
        QCOMPARE(lookup->count(), 1);
        // Part of the household's name is enough to find it.
        box(w, "TxtJgh")->setText(QStringLiteral("张"));
        TypingPause::flushAll();
        QCOMPARE(lookup->count(), 1);
    }

    void issuedLineIsNotDeleted()
    {
        TestHome home;
        const Db db = home.db();
        windows().setSession(home.session());
        const StockOrderStore s(db);
        const QString number = s.draw();
        StockOrderEntry e{QStringLiteral("纸盒"), QStringLiteral("张三"), QStringLiteral("5"), QStringLiteral("个"),
                          QStringLiteral("1"), {}, QStringLiteral("李"), {}};
        // The id is kept so that exactly this line can be marked as issued later.
        const QVariant first = s.store(number, e).id;
        s.store(number, e, true);
        FrmKc* w = openWindow();
        auto* lines = w->findChild<RecordSource*>(QStringLiteral("Adodc2"));
        // Issued on a voucher elsewhere after the window listed it.
        home.otherWorkstation().exec(QStringLiteral("UPDATE 库存生产单 SET CK = 1, 是否开单 = 1 WHERE id = ?"), {first});
        // The window's list is still the one read at opening, so the question is asked first. The
        // refusal comes only after the Yes, when the stored line is found to be issued.
        QVERIFY(lines->setCurrentRow(0));
        script::answer(msg::Answer::Yes);
        tool(w, DataFormToolbar::Delete)->trigger();
        QCOMPARE(script::texts(), (QStringList{FrmKc::DeleteQuestion, StockOrderStore::IssuedMessage}));
        QCOMPARE(script::shown().last().icon, msg::Icon::Critical);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 库存生产单")).toInt(), 2);
        // Now listed as issued: refused at once. The other line goes.
        script::clear();
        QVERIFY(lines->setCurrentRow(0));
        // No answer is scripted, because the refusal must come without the question.
        tool(w, DataFormToolbar::Delete)->trigger();
        QCOMPARE(script::texts(), QStringList{StockOrderStore::IssuedMessage});
        QVERIFY(lines->setCurrentRow(1));
        script::answer(msg::Answer::Yes);
        tool(w, DataFormToolbar::Delete)->trigger();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 库存生产单")).toInt(), 1);
        // The stock stays at 5 + 5 = 10: deleting the line does not take its quantity off again.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 10.0);
    }
};

QTEST_MAIN(TestFrmKc)
#include "tst_frmkc.moc"
