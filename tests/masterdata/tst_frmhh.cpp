// The packaging data window and its row dialog: what a new row stores, the
// order of the required-field messages, the duplicate item number refused at
// the store, and edits and deletes that reach the chosen row when item
// numbers repeat.
#include <QtTest>

#include "core/Numbers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataNavigator.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "core/SharedState.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/FrmHh.h"
#include "masterdata/PackingStore.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addPacking;
using testing::TestHome;

namespace {
// Finds a line edit by its object name. A wrong name gives a null pointer, and the callers use the
// result unchecked, so a renamed box crashes the test instead of failing a comparison.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromUtf8(name)); }
// Triggers the button in code instead of clicking it with the mouse, so the keyboard focus stays
// in whatever box had it. The duplicate test at the store depends on this.
void press(FrmHh& w, DataFormToolbar::Button b) { w.findChild<DataFormToolbar*>()->button(b)->trigger(); }
int rowsOf(const Db& db, const QString& hh)
{
    // The item number is bound as a parameter and compared for equality. Case counts as well: with
    // AB1 and ab1 both stored, asking for ab1 gives 1, not 2.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细 WHERE 货号 = ?"), {hh}).toInt();
}
}  // namespace

// Each test builds its own TestHome and fills it with the rows it needs, so no test relies on rows
// left by another. Message boxes go through msg::script, which records what was shown and gives
// the answer queued beforehand; an answer therefore has to be set before the call that opens the
// box.
class TestFrmHh : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and each data row, also when a failed check has
    // returned early. The windows are made with a bare new, and FrmFindhh has one shared instance,
    // so a window left open would leak into the next test.
    void cleanup() { testing::closeAllWindows(); }

    void typedNumbersAreStoredAsTheirValue_data()
    {
        // The columns are the box to fill, the text typed, the database column to read back and
        // the value expected there. The value is a QVariant because the rows mix numbers, text and
        // an empty column.
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");  // invalid: the column stays empty
        // 包装率 reads a text without a number as 0; the weights and sizes refuse it.
        QTest::newRow("包装率 12pcs") << "TxtBzl" << "12pcs" << "包装率" << QVariant(12.0);
        // There is no digit to read here, yet the store goes through with 0. The same kind of text
        // in 净重 is refused in the next test.
        QTest::newRow("包装率 pcs") << "TxtBzl" << "pcs" << "包装率" << QVariant(0.0);
        QTest::newRow("毛重 4.2kg") << "Txtmz" << "4.2kg" << "毛重" << QVariant(4.2);
        // The leading blank is part of the case: it must not stop the number from being read.
        QTest::newRow("净重 3.5kg") << "Txtjz" << " 3.5kg" << "净重" << QVariant(3.5);
        // A blank weight is stored as null and not as 0, so "not entered" can be told from a
        // weight of nothing.
        QTest::newRow("净重 blank") << "Txtjz" << "" << "净重" << QVariant();
        QTest::newRow("尺码2 60cm") << "Txtcm2" << "60cm" << "尺码2" << QVariant(60.0);
        // 内包装 is a text column: the digit in it is not read as a number, and only the outer blanks
        // go.
        QTest::newRow("内包装 trimmed") << "TxtNbz" << " 4/袋 " << "内包装" << QVariant(QStringLiteral("4/袋"));
    }
    void typedNumbersAreStoredAsTheirValue()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        TestHome home;
        auto& w = *new FrmHh(home.session());
        w.show();
        press(w, DataFormToolbar::New);
        // The blanks around the number are deliberate. The row is expected to hold HX-1 without
        // them.
        box(&w, "Txt_Hh")->setText(QStringLiteral(" HX-1 "));
        // The rate is a required field. Without this 6 the store would stop at the message for
        // 包装率, and the box under test would never be reached.
        if (boxName != QStringLiteral("TxtBzl"))
            box(&w, "TxtBzl")->setText(QStringLiteral("6"));
        w.findChild<QLineEdit*>(boxName)->setText(typed);
        press(w, DataFormToolbar::Store);
        // Checked before the row is read, so a refused store fails here and shows the message
        // text, instead of failing later on an empty row.
        QCOMPARE(msg::script::texts(), QStringList{});
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM 包装明细"));
        QCOMPARE(row.value(QStringLiteral("货号")).toString(), QStringLiteral("HX-1"));
        const QVariant got = row.value(column);
        // An invalid QVariant in the data row stands for null. The other values are compared as
        // double or as text, so the type in which the database driver hands the column back does
        // not matter.
        if (!stored.isValid())
            QVERIFY(got.isNull());
        else if (stored.typeId() == QMetaType::Double)
            QCOMPARE(got.toDouble(), stored.toDouble());
        else
            QCOMPARE(got.toString(), stored.toString());
        // Check1 was never ticked. The conversion gives 0 for a null column too, so both 0 and an
        // empty 桶 pass.
        QVERIFY(row.value(QStringLiteral("桶")).toInt() == 0);
        // The stored row is the grid's current row, and the toolbar is back to browsing.
        QCOMPARE(w.source()->value(QStringLiteral("货号")).toString(), QStringLiteral("HX-1"));
        // Leaving the adding state is the sign of a finished store; a refused one keeps it, as the
        // required-field and duplicate tests check.
        QVERIFY(!w.findChild<DataFormToolbar*>()->isAdding());
    }

    // A weight, size or bucket price that is no number, below 0 or beyond
    // the largest amount is refused by its column's rule, nothing stored.
    void numbersTheColumnRefusesStoreNothing_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        // The amount is written in Chinese characters, so there is no digit to read. For a weight
        // that is an error and not a 0.
        QTest::newRow("净重 text") << "Txtjz" << "约三公斤";
        QTest::newRow("净重 -5") << "Txtjz" << "-5";
        // The exponent is beyond what a double can hold (about 1.8e308), so the conversion itself
        // overflows. The result must be refused and not stored as infinity.
        QTest::newRow("毛重 1e400") << "Txtmz" << "1e400";
        // Trailing text is accepted elsewhere, as 4.2kg gives 4.2. This one must be read neither
        // as 0 followed by text nor as hexadecimal 16.
        QTest::newRow("尺码1 0x10") << "Txtcm1" << "0x10";
        // This is an ordinary finite double, so it is the upper limit that refuses it. The rate is
        // lenient about text without a number but still has a range.
        QTest::newRow("包装率 1e12") << "TxtBzl" << "1e12";
    }
    void numbersTheColumnRefusesStoreNothing()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        TestHome home;
        auto& w = *new FrmHh(home.session());
        w.show();
        press(w, DataFormToolbar::New);
        box(&w, "Txt_Hh")->setText(QStringLiteral("HX-1"));
        // Fills the required rate for the rows that test another box, so that the refusal comes
        // from the number under test and not from a missing rate.
        if (boxName != QStringLiteral("TxtBzl"))
            box(&w, "TxtBzl")->setText(QStringLiteral("6"));
        w.findChild<QLineEdit*>(boxName)->setText(typed);
        press(w, DataFormToolbar::Store);
        // One message and no second one, with the same wording for each column. The text is taken
        // from num, so a change of wording there needs no change here.
        QCOMPARE(msg::script::texts(), QStringList{num::outOfRangeMessage()});
        // Counts the whole table instead of looking for HX-1, so a row stored under a wrong or
        // empty item number would be noticed too.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细")).toInt(), 0);
    }

    // A row the database refuses is told after the store's transaction has
    // returned: while the box is open another workstation writes to the same
    // table at once, and exactly one box carries the database's own words.
    void failedStoreIsToldAfterTheTransaction()
    {
        TestHome home;
        const Db db = home.db();
        addPacking(db, QStringLiteral("U1"), 6);
        // The window's own check looks for a repeated item number, and U2 is free. A unique index
        // on the rate lets the entry pass that check and makes the database refuse the insert.
        db.query(QStringLiteral("CREATE UNIQUE INDEX ux_test_bzl ON 包装明细 (包装率)"));
        auto& w = *new FrmHh(home.session());
        w.show();
        press(w, DataFormToolbar::New);
        box(&w, "Txt_Hh")->setText(QStringLiteral("U2"));
        box(&w, "TxtBzl")->setText(QStringLiteral("6"));  // taken by U1: the index refuses it

        // A second connection is needed because a transaction never blocks itself. Only a write
        // from outside shows whether the store still holds its lock.
        const Db other = home.otherWorkstation();
        bool otherWrote = false;
        qint64 otherMs = -1;
        // Drops whatever was recorded so far, so that the count of boxes below covers the store
        // alone.
        msg::script::clear();
        // Runs at the moment the box would be open, in the middle of the Store press further down.
        // It writes to the locals by reference, so they have to be declared before it and live
        // until the press has returned.
        msg::script::answerWith([&](const msg::script::Shown&) {
            QElapsedTimer clock;
            clock.start();
            try {
                // The rate must differ from 6: the test index would refuse another 6, and that
                // would look like a blocked write.
                addPacking(other, QStringLiteral("W1"), 7);
                otherWrote = true;
            } catch (const DbError&) {
            }
            // Taken after the try block, so the time is recorded for a failed write as well.
            otherMs = clock.elapsed();
            return msg::Answer::Ok;
        });
        press(w, DataFormToolbar::Store);

        QVERIFY(otherWrote);
        // A write that waited for a lock and then got through would still set otherWrote. The time
        // limit catches that case.
        QVERIFY2(otherMs < 2000, qPrintable(QString::number(otherMs)));
        QCOMPARE(msg::script::shown().size(), 1);
        const msg::script::Shown shown = msg::script::shown().first();
        QCOMPARE(shown.caption, QStringLiteral("错误"));
        QVERIFY(shown.text.startsWith(QStringLiteral("错误描述:")));
        // The comparison is case sensitive. "nique" covers both unique and Unique, and the second
        // test covers a database that writes the word in capitals.
        QVERIFY2(shown.text.contains(QStringLiteral("nique")) || shown.text.contains(QStringLiteral("UNIQUE")),
                 qPrintable(shown.text));
        // The refused row has left nothing behind, the other connection's row has stayed, and the
        // first connection has no transaction open.
        QCOMPARE(rowsOf(db, QStringLiteral("U2")), 0);
        QCOMPARE(rowsOf(db, QStringLiteral("W1")), 1);
        QVERIFY(!db.inTransaction());
    }

    void requiredFieldsAreAskedForInOrder_data()
    {
        QTest::addColumn<QString>("hh");
        QTest::addColumn<QString>("bzl");
        QTest::addColumn<bool>("tong");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Number, rate and bucket price are all missing, and only the first is asked for: the
        // checks stop at the first failure.
        QTest::newRow("nothing") << "" << "" << true << "请录入货号！" << "Txt_Hh";
        // Three blanks count as no item number, so the test for empty works on the trimmed text.
        QTest::newRow("blank item number") << "   " << "6" << false << "请录入货号！" << "Txt_Hh";
        // The bucket is ticked without a price here too, which shows that the rate is asked for
        // before the price.
        QTest::newRow("no rate") << "A1" << "" << true << "请录入包装率！" << "TxtBzl";
        // The price is required because the bucket is ticked; the other tests store with the
        // bucket unticked and no price.
        QTest::newRow("bucket without price") << "A1" << "6" << true << "请输入桶单价！" << "TxtTong";
    }
    void requiredFieldsAreAskedForInOrder()
    {
        QFETCH(QString, hh);
        QFETCH(QString, bzl);
        QFETCH(bool, tong);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestHome home;
        auto& w = *new FrmHh(home.session());
        w.show();
        w.activateWindow();
        press(w, DataFormToolbar::New);
        box(&w, "Txt_Hh")->setText(hh);
        box(&w, "TxtBzl")->setText(bzl);
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(tong);
        // Calls store() directly instead of pressing the button, because its return value is part
        // of what is checked.
        QVERIFY(!w.store());
        QCOMPARE(msg::script::texts(), QStringList{message});
        // Taking the first entry cannot fail: the comparison above has already left the test
        // unless exactly one message was shown.
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::Critical);
        // focusWidget() gives the child that last asked for the focus within this window, so the
        // check holds even if the window is not the active one.
        QCOMPARE(w.focusWidget()->objectName(), focus);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细")).toInt(), 0);
        // A refused entry stays open, so the user can fill in the missing field and store again.
        QVERIFY(w.findChild<DataFormToolbar*>()->isAdding());
    }

    void duplicateItemNumberIsRefusedAtStore_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << "AB1" << true;
        // The blanks go before the comparison, so this is AB1 again.
        QTest::newRow("with blanks") << "  AB1 " << true;
        // AB12 begins with the stored AB1. It must pass, so the check compares whole numbers and
        // not beginnings.
        QTest::newRow("longer") << "AB12" << false;
        // Case makes a different item number: ab1 is stored beside AB1.
        QTest::newRow("other case") << "ab1" << false;
    }
    void duplicateItemNumberIsRefusedAtStore()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestHome home;
        addPacking(home.db(), QStringLiteral("AB1"), 6);
        auto& w = *new FrmHh(home.session());
        w.show();
        press(w, DataFormToolbar::New);
        // Typed and stored straight from the toolbar: the box never loses the focus.
        box(&w, "Txt_Hh")->setText(typed);
        box(&w, "TxtBzl")->setText(QStringLiteral("8"));
        press(w, DataFormToolbar::Store);
        // One row carries the typed number in both cases: the old AB1 after a refusal, the new row
        // after a store. The total on the next line tells them apart, 1 against 2.
        QCOMPARE(rowsOf(home.db(), typed.trimmed()), refused ? 1 : 1);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细")).toInt(), refused ? 1 : 2);
        QCOMPARE(msg::script::texts(), refused ? QStringList{packing::DuplicateMessage} : QStringList{});
        // A refusal empties the number box and keeps the entry open. After a store the box is not
        // empty and the adding state is over.
        QCOMPARE(box(&w, "Txt_Hh")->text().isEmpty(), refused);
        QCOMPARE(w.findChild<DataFormToolbar*>()->isAdding(), refused);
    }

    void leavingTheItemNumberBoxChecksOncePerEntry()
    {
        TestHome home;
        addPacking(home.db(), QStringLiteral("AB1"), 6);
        auto& w = *new FrmHh(home.session());
        w.show();
        w.activateWindow();
        // Focus events reach only the active window. Without this wait the setFocus calls below
        // might not make the item number box lose the focus, and no check would run.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        press(w, DataFormToolbar::New);
        box(&w, "Txt_Hh")->setText(QStringLiteral("AB1"));
        // Moving on to the rate box takes the focus from the item number box, which starts the
        // check without any store.
        box(&w, "TxtBzl")->setFocus();
        QCOMPARE(msg::script::texts(), QStringList{packing::DuplicateMessage});
        QVERIFY(box(&w, "Txt_Hh")->text().isEmpty());
        // The refusal has emptied the box but the check stays due, so the next number typed is
        // looked up as well.
        QVERIFY(w.pendingCheck());
        box(&w, "Txt_Hh")->setText(QStringLiteral("AB2"));
        box(&w, "TxtBzl")->setFocus();
        // AB2 is free, so the check is settled and no second message has come up.
        QVERIFY(!w.pendingCheck());
        QCOMPARE(msg::script::texts().size(), 1);
    }

    void deleteRemovesTheChosenRowOfARepeatedItemNumber()
    {
        TestHome home;
        const Db db = home.db();
        // Both X1 rows have the same number and rate. Only 内包装 and the id tell them apart, so a
        // delete by item number would remove both, and one that took the first match would remove
        // the wrong row.
        addPacking(db, QStringLiteral("X1"), 6, {.inner = QStringLiteral("first")});
        const QVariant second = addPacking(db, QStringLiteral("X1"), 6, {.inner = QStringLiteral("second")});
        addPacking(db, QStringLiteral("X2"), 6);
        auto& w = *new FrmHh(home.session());
        w.show();
        // Rows count from 0, so this is the second X1.
        QVERIFY(w.source()->setCurrentRow(1));
        // Queued before the press, because the question is asked and answered while the button's
        // handler runs.
        msg::script::answer(msg::Answer::Yes);
        press(w, DataFormToolbar::Delete);
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("确实要删除货号【X1】吗？")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细 WHERE id = ?"), {second}).toInt(), 0);
        // One X1 is left, and its 内包装 shows that it is the row that was not chosen.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 内包装 FROM 包装明细 WHERE 货号 = 'X1'")).toString(),
                 QStringLiteral("first"));
        // No keeps the row.
        msg::script::answer(msg::Answer::No);
        // Three rows less the deleted one leaves 2, and the answer No must keep it at 2.
        press(w, DataFormToolbar::Delete);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 包装明细")).toInt(), 2);
    }

    // The item number reaches the row dialog as an argument.
    void rowDialogGetsTheItemNumberByArgument()
    {
        TestHome home;
        addPacking(home.db(), QStringLiteral("H9"), 6, {.inner = QStringLiteral("inner")});
        // A second item number that must not be found: the count of 1 below shows that the dialog
        // searched for H9 instead of listing the table.
        addPacking(home.db(), QStringLiteral("H8"), 6);
        // There is no parent window here, so the dialog can have its number only from the argument
        // and not from a field of FrmHh.
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QStringLiteral("H9"), false, home.db());
        QVERIFY(dlg);
        QCOMPARE(box(dlg, "TxtHh")->text(), QStringLiteral("H9"));
        QCOMPARE(box(dlg, "TxtNbz")->text(), QStringLiteral("inner"));
        QCOMPARE(dlg->findChild<cc::DataNavigator*>()->caption(), QStringLiteral("共检索到 1 条记录！"));
    }

    void prefixAndBucketBoxes()
    {
        TestHome home;
        auto& w = *new FrmHh(home.session());
        w.show();
        auto* str = w.findChild<QPushButton*>(QStringLiteral("CmdStr"));
        // One button works both ways: this click shows the prefix box and changes the caption, the
        // next one hides it again.
        str->click();
        QCOMPARE(str->text(), QStringLiteral("删除字符"));
        QVERIFY(w.fixesShown());
        box(&w, "TxtStr")->setText(QStringLiteral("AB-"));
        press(w, DataFormToolbar::New);
        // New puts the prefix into the item number box, ready for the rest of the number.
        QCOMPARE(box(&w, "Txt_Hh")->text(), QStringLiteral("AB-"));
        str->click();
        QVERIFY(box(&w, "TxtStr")->isHidden());
        QVERIFY(!w.fixesShown());
        press(w, DataFormToolbar::Store);  // refused: no rate; the entry goes on
        // Discards the message about the missing rate; it is not what this test is about.
        msg::script::clear();
        // The refused store left the toolbar in the adding state. It is set back by hand so that
        // New starts a fresh entry.
        w.findChild<DataFormToolbar*>()->enterStoredState();
        press(w, DataFormToolbar::New);
        // With the prefix box hidden, the AB- typed earlier is no longer put in front.
        QCOMPARE(box(&w, "Txt_Hh")->text(), QString());
        auto* check = w.findChild<QCheckBox*>(QStringLiteral("Check1"));
        check->setChecked(true);
        box(&w, "TxtTong")->setText(QStringLiteral("3"));
        // Unticking does two things: it locks the price box and empties it, so the 3 does not stay
        // behind in a greyed box.
        check->setChecked(false);
        QVERIFY(!box(&w, "TxtTong")->isEnabled());
        QVERIFY(box(&w, "TxtTong")->text().isEmpty());
    }

    // ---------------------------------------------------------------- row dialog

    void rowDialogEditsTheChosenRowOfARepeatedItemNumber()
    {
        TestHome home;
        const Db db = home.db();
        const QVariant first = addPacking(db, QStringLiteral("K7"), 6, {.inner = QStringLiteral("first")});
        const QVariant second = addPacking(db, QStringLiteral("K7"), 6, {.inner = QStringLiteral("second")});
        auto& w = *new FrmHh(home.session());
        w.show();
        QVERIFY(w.source()->setCurrentRow(1));
        // Opens the dialog for the item number of the current row. Both K7 rows come up, as the
        // two counts below show.
        w.openCurrentRow();
        FrmFindhh* dlg = FrmFindhh::instance();
        QVERIFY(dlg);
        QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("LabFind"))->text(), QStringLiteral("查询到2条记录！"));
        QCOMPARE(dlg->findChild<cc::DataNavigator*>()->caption(), QStringLiteral("共检索到 2 条记录！"));
        // The dialog starts at the first match, so one step leads to the second K7 row.
        QVERIFY(dlg->source()->moveNext());
        QCOMPARE(box(dlg, "TxtNbz")->text(), QStringLiteral("second"));
        QVERIFY(box(dlg, "TxtNbz")->isReadOnly());
        // One method for both steps: the first call unlocks the boxes for editing, the second
        // stores and locks them again.
        dlg->editOrStore();
        QVERIFY(dlg->isEditing());
        box(dlg, "TxtNbz")->setText(QStringLiteral("changed"));
        // The dialog reads a number with its unit as the entry window does: 2.5kg is stored as
        // 2.5.
        box(dlg, "Txtjz")->setText(QStringLiteral("2.5kg"));
        dlg->editOrStore();
        QVERIFY(!dlg->isEditing());
        // Both rows are read back by id, since the item number fits both. The second has the
        // change, and the first must be as it was.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 内包装 FROM 包装明细 WHERE id = ?"), {second}).toString(),
                 QStringLiteral("changed"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 净重 FROM 包装明细 WHERE id = ?"), {second}).toDouble(), 2.5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 内包装 FROM 包装明细 WHERE id = ?"), {first}).toString(),
                 QStringLiteral("first"));
        // The window's 查询 reuses the one dialog.
        w.openQuery();
        // Compares the pointers: the query must bring back the dialog already open and not build a
        // second one.
        QCOMPARE(FrmFindhh::instance(), dlg);
        QCOMPARE(dlg->findChild<cc::DataNavigator*>()->caption(), QStringLiteral("共检索到 2 条记录！"));
    }

    void rowDialogSearchNeverChangesTheShownRow()
    {
        TestHome home;
        const Db db = home.db();
        addPacking(db, QStringLiteral("A1"), 6);
        // An empty item number does not filter, so A1 is the row shown at first.
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QString(), false, home.db());
        // Typing a search text over the shown row and searching for it.
        box(dlg, "TxtHh")->setText(QStringLiteral("ZZ9"));
        // TxtHh serves both as a data box and as the search text. Searching must take ZZ9 as
        // something to look for and not as a new number for A1.
        dlg->find();
        QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("LabFind"))->text(),
                 QStringLiteral("在数据库中未查询到任何记录！"));
        QCOMPARE(dlg->findChild<cc::DataNavigator*>()->caption(), QStringLiteral("共检索到 0 条记录！"));
        // With nothing found the boxes are emptied, so no value of A1 stays on screen.
        QVERIFY(box(dlg, "TxtBzl")->text().isEmpty());
        dlg->leave();
        // Leaving has not written the search text into the row: A1 is still there and ZZ9 does not
        // exist.
        QCOMPARE(rowsOf(db, QStringLiteral("A1")), 1);
        QCOMPARE(rowsOf(db, QStringLiteral("ZZ9")), 0);
        // Nothing found: delete asks nothing.
        QVERIFY(msg::script::texts().isEmpty());
    }

    void rowDialogEditOfTheItemNumberAndLeaving_data()
    {
        QTest::addColumn<bool>("storeOnLeave");
        QTest::addColumn<QString>("way");  // " 确 定", the close box or Escape
        // Three ways out and two answers give six rows. Each way has to ask the same question and
        // obey the answer in the same manner.
        for (const char* way : {"ok", "close box", "Escape"}) {
            QTest::addRow("%s, yes stores", way) << true << QString::fromLatin1(way);
            QTest::addRow("%s, no drops", way) << false << QString::fromLatin1(way);
        }
    }
    void rowDialogEditOfTheItemNumberAndLeaving()
    {
        QFETCH(bool, storeOnLeave);
        QFETCH(QString, way);
        TestHome home;
        const Db db = home.db();
        const QVariant id = addPacking(db, QStringLiteral("B5"), 6);
        // The blanks around B5 are ignored by the search. Otherwise no row would be found and
        // there would be nothing to edit.
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QStringLiteral(" B5 "), true, home.db());
        dlg->editOrStore();
        box(dlg, "TxtHh")->setText(QStringLiteral("B6"));
        box(dlg, "TxtBzl")->setText(QStringLiteral("10"));
        // Must be set before the dialog is left, because the question comes up inside leave(),
        // close() or the key press.
        msg::script::answer(storeOnLeave ? msg::Answer::Yes : msg::Answer::No);
        if (way == QLatin1String("ok"))
            dlg->leave();
        else if (way == QLatin1String("close box"))
            dlg->close();
        else
            QTest::keyClick(dlg, Qt::Key_Escape);
        // Exactly one question: a way out that passes through another one must not ask twice.
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("离开前要对所修改的项目进行保存吗？")});
        // Read by id, because after Yes the row has a new item number and a search for B5 would
        // miss it.
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT * FROM 包装明细 WHERE id = ?"), {id});
        QCOMPARE(row.value(QStringLiteral("货号")).toString(), storeOnLeave ? QStringLiteral("B6") : QStringLiteral("B5"));
        QCOMPARE(row.value(QStringLiteral("包装率")).toDouble(), storeOnLeave ? 10.0 : 6.0);
        // The instance may go only after the event loop has run, so the check is repeated for a
        // while instead of made once.
        QTRY_VERIFY(!FrmFindhh::instance());
    }

    void rowDialogDeleteLeavesNoValueOfTheDeletedRow()
    {
        TestHome home;
        const Db db = home.db();
        // Fills text, number and bucket fields, so that each box checked after the delete had
        // something to lose.
        QVariantMap v{{QStringLiteral("货号"), QStringLiteral("D1")}, {QStringLiteral("包装率"), 6},
                      {QStringLiteral("内包装"), QStringLiteral("inner")}, {QStringLiteral("负责人1"), QStringLiteral("王")},
                      {QStringLiteral("桶"), 1}, {QStringLiteral("桶单价"), 2.5}};
        db.insert(QStringLiteral("包装明细"), v);
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QStringLiteral("D1"), false, home.db());
        // Makes sure the box was ticked before the delete; otherwise the unticked state below
        // would prove nothing.
        QVERIFY(dlg->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        msg::script::answer(msg::Answer::Yes);
        dlg->deleteRow();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("确实要删除此记录吗？")});
        QCOMPARE(rowsOf(db, QStringLiteral("D1")), 0);
        // The box name is passed as the failure text, since the loop gives no other hint which box
        // kept its value.
        for (const char* name : {"TxtHh", "TxtBzl", "TxtNbz", "TxtFzr1", "TxtTong"})
            QVERIFY2(box(dlg, name)->text().isEmpty(), name);
        QVERIFY(!dlg->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        msg::script::clear();
        // No row is left, so a second delete must return before it asks anything. No answer is
        // queued for it either.
        dlg->deleteRow();
        QVERIFY(msg::script::texts().isEmpty());
    }

    void rowDialogDeleteEmptiesTheBoxesInsteadOfShowingTheNextRow()
    {
        TestHome home;
        const Db db = home.db();
        // D2 is the row that would move up after the delete. Its unit and remark are filled so
        // that a wrong write would be seen.
        for (const char* hh : {"D1", "D2"})
            db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QString::fromUtf8(hh)},
                                                  {QStringLiteral("包装率"), 6},
                                                  {QStringLiteral("单位"), QStringLiteral("PCS")},
                                                  {QStringLiteral("备注"), QString::fromUtf8(hh)}});
        // Without an item number the dialog lists both rows and starts at D1.
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QString(), false, home.db());
        QCOMPARE(box(dlg, "TxtHh")->text(), QStringLiteral("D1"));
        msg::script::answer(msg::Answer::Yes);
        dlg->deleteRow();
        QCOMPARE(rowsOf(db, QStringLiteral("D1")), 0);
        // D2 is still in the table, but the boxes stay empty instead of showing it, so a second
        // delete by habit does not seem to offer a row.
        for (const char* name : {"TxtHh", "TxtBzl", "Txtdw", "Txtbz"})
            QVERIFY2(box(dlg, name)->text().isEmpty(), name);
        // The emptied boxes are no edit of the row that followed: leaving asks nothing and D2 stays.
        msg::script::clear();
        dlg->leave();
        QVERIFY(msg::script::texts().isEmpty());
        const QVariantMap d2 = db.firstRow(QStringLiteral("SELECT 单位, 备注 FROM 包装明细 WHERE 货号 = 'D2'"));
        // If the emptied boxes were taken for an edit, leaving would have written blanks over
        // these two values.
        QCOMPARE(d2.value(QStringLiteral("单位")).toString(), QStringLiteral("PCS"));
        QCOMPARE(d2.value(QStringLiteral("备注")).toString(), QStringLiteral("D2"));
    }

    void rowDialogItemNumberSelection_data()
    {
        // The expected selection is the text without its last two characters: for AB1234 that is 6
        // - 2 = 4, so AB12. Two characters leave 0, and one would give -1, which must select
        // nothing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("AB1234") << "AB1234" << "AB12";
        QTest::newRow("two") << "AB" << "";
        QTest::newRow("one") << "A" << "";
    }
    void rowDialogItemNumberSelection()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        TestHome home;
        FrmFindhh* dlg = FrmFindhh::showFor(nullptr, QString(), false, home.db());
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        box(dlg, "TxtHh")->setText(text);
        // The focus goes away first, so that coming back is a real change and the item number box
        // gets its focus event.
        box(dlg, "TxtBzl")->setFocus();
        box(dlg, "TxtHh")->setFocus();
        // Polled, because the selection may be made only after the focus event has been handled.
        QTRY_COMPARE(box(dlg, "TxtHh")->selectedText(), selected);
    }
};

QTEST_MAIN(TestFrmHh)
#include "tst_frmhh.moc"
