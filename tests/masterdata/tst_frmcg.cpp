// Purchase entry: the order number drawn at opening and confirmed at the
// first store (the next free one when another workstation took it), the
// checks of 存储, and reviewed or issued lines that can be neither edited
// nor deleted, whichever way the user reaches them.
#include <QtTest>

#include <QAction>
#include <QLineEdit>

#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "masterdata/FrmCg.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
// Gives null for a name the window lacks, and callers use the result unchecked, so the names must
// match the form's.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
// Triggers the toolbar's own action, so the window reacts as it does to a press.
void click(QWidget* w, int button) { w->findChild<DataFormToolbar*>()->button(button)->trigger(); }

// Writes a line straight to the table, past the window's checks, so a test can set up reviewed (ck
// 1) or issued lines at will. The returned value serves as the line's id in later queries.
QVariant addLine(const Db& db, const QString& number, const QString& item, int ck, int issued = 0)
{
    return db.insert(QStringLiteral("采购单"), {{QStringLiteral("单号"), number},
                                                 {QStringLiteral("货号"), item},
                                                 {QStringLiteral("数量"), 1},
                                                 {QStringLiteral("CK"), ck},
                                                 {QStringLiteral("是否开单"), issued}});
}

// Presses New before filling the boxes, and leaves Store to the caller, who can then fill in the
// supplier first.
void typeLine(FrmCg& w, const QString& item, const QString& qty, const QString& price)
{
    click(&w, DataFormToolbar::New);
    box(&w, "TxtHh")->setText(item);
    box(&w, "Txtsl")->setText(qty);
    box(&w, "Txtdj")->setText(price);
}
}  // namespace

// Each test opens FrmCg over its own TestHome, drives it through toolbar, boxes and grid, then
// checks both the table and the messages the script recorded. The messages are compared as whole
// lists, so an extra box fails a test as surely as a missing one.
class TestFrmCg : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and data row. The clock must stand before a window is built, since the
    // order number is drawn at opening: in 2013 the first is CG13000001. The stored purchase date
    // is checked against the same day.
    void init() { clock::set(QDateTime(QDate(2013, 5, 20), QTime(10, 0))); }
    void cleanup()
    {
        // Windows are closed while the fixed clock still holds, and only then is it replaced, so
        // that nothing carries over into the next test.
        testing::closeAllWindows();
        clock::set({});
    }

    // An empty message marks the row that must be stored. The "no quantity" row lacks a price too,
    // yet expects the quantity message, which fixes the order of the checks.
    void storeChecksInOrderAndWritesTheLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("no item") << "" << "3" << "2.5" << "请输入货号！";
        QTest::newRow("no quantity") << "H1" << "" << "" << "请输入数量~！";
        QTest::newRow("no price") << "H1" << "3" << "" << "请输入单价！";
        // 1e400 is beyond the range of a double (about 1.8e308), so it must be refused like a
        // missing quantity.
        QTest::newRow("quantity too large") << "H1" << "1e400" << "2.5" << "请输入数量~！";
        QTest::newRow("price too large") << "H1" << "3" << "-1e999" << "请输入单价！";
        // Quantity and price are each ordinary here, but their product is 1e10; the amount is
        // refused with the price message.
        QTest::newRow("amount too large") << "H1" << "1e5" << "1e5" << "请输入单价！";
        // Must not be read as hexadecimal 16.
        QTest::newRow("quantity no number") << "H1" << "0x10" << "2.5" << "请输入数量~！";
        QTest::newRow("price below 0") << "H1" << "3" << "-2.5" << "请输入单价！";
        // Spaces around the item are dropped, and the quantity is taken from the leading digits:
        // "3pcs" gives 3, and 3 × 2.5 gives the amount 7.5.
        QTest::newRow("stored") << " H1 " << "3pcs" << "2.5" << "";
    }
    void storeChecksInOrderAndWritesTheLine()
    {
        QFETCH(QString, item);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestHome home;
        FrmCg w(home.session());
        QCOMPARE(box(&w, "TxtDh")->text(), QStringLiteral("CG13000001"));
        typeLine(w, item, qty, price);
        box(&w, "TxtGSbh")->setText(QStringLiteral("GS0001"));
        box(&w, "TxtGSmc")->setText(QStringLiteral("甲厂"));
        click(&w, DataFormToolbar::Store);
        const int stored = home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单")).toInt();
        if (!message.isEmpty()) {
            // Exactly one message: the first failed check ends the store. The form stays in adding
            // mode, so the user can correct the line and store again.
            QCOMPARE(msg::script::texts(), QStringList{message});
            QCOMPARE(msg::script::shown().last().icon, msg::Icon::Exclamation);
            QCOMPARE(stored, 0);
            QVERIFY(w.findChild<DataFormToolbar*>()->isAdding());
            return;
        }
        QCOMPARE(box(&w, "TxtJe")->text(), QStringLiteral("7.5"));
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM 采购单"));
        QCOMPARE(row.value(QStringLiteral("单号")).toString(), QStringLiteral("CG13000001"));
        QCOMPARE(row.value(QStringLiteral("货号")).toString(), QStringLiteral("H1"));
        QCOMPARE(row.value(QStringLiteral("数量")).toDouble(), 3.0);
        QCOMPARE(row.value(QStringLiteral("单价")).toDouble(), 2.5);
        QCOMPARE(row.value(QStringLiteral("供应商名称")).toString(), QStringLiteral("甲厂"));
        // The test types neither the purchase mode, the voucher number nor CK, so these are the
        // values a new line gets without the user's help.
        QCOMPARE(row.value(QStringLiteral("采购方式")).toString(), QStringLiteral("欠款采购"));
        QCOMPARE(row.value(QStringLiteral("凭证号")).toString(), QStringLiteral("0"));
        QCOMPARE(row.value(QStringLiteral("CK")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("采购日期")).toDate(), QDate(2013, 5, 20));
        // Once a line is stored the order is locked and its supplier box is disabled, because
        // later lines belong to the same supplier.
        QVERIFY(w.isLocked());
        QVERIFY(!box(&w, "TxtGSmc")->isEnabled());
    }

    void firstLineOfAnOrderTakenMeanwhileGoesUnderTheNextNumber()
    {
        // The order of steps matters: the window draws its number first, and only then does the
        // other workstation store a line under it.
        TestHome home;
        FrmCg w(home.session());
        QCOMPARE(w.orderNumber(), QStringLiteral("CG13000001"));
        // The other workstation opened at the same time and stored first.
        addLine(home.otherWorkstation(), QStringLiteral("CG13000001"), QStringLiteral("其他"), 0);
        typeLine(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        click(&w, DataFormToolbar::Store);
        QCOMPARE(box(&w, "TxtDh")->text(), QStringLiteral("CG13000002"));
        typeLine(w, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
        click(&w, DataFormToolbar::Store);
        // Both lines must be under the new number: the first store moves the order to it and the
        // second keeps it. The list also counts 2, so the other workstation's line is not among
        // them.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单 WHERE 单号 = ?"), {QStringLiteral("CG13000002")}).toInt(), 2);
        QCOMPARE(w.findChild<RecordSource*>(QStringLiteral("Adodc2"))->count(), 2);
    }

    void reviewedOrIssuedLineRefusedAfterKeyboardMove_data()
    {
        // Each row sets just one of the two flags, so either one alone has to lock the line.
        QTest::addColumn<int>("ck");
        QTest::addColumn<int>("issued");
        QTest::newRow("reviewed") << 1 << 0;
        QTest::newRow("issued") << 0 << 1;
    }
    void reviewedOrIssuedLineRefusedAfterKeyboardMove()
    {
        QFETCH(int, ck);
        QFETCH(int, issued);
        TestHome home;
        // Both lines exist before the window opens under the same number, so the grid lists them
        // at once: the open one in row 0, the locked one in row 1.
        addLine(home.db(), QStringLiteral("CG13000001"), QStringLiteral("open"), 0);
        const QVariant locked = addLine(home.db(), QStringLiteral("CG13000001"), QStringLiteral("locked"), ck, issued);
        FrmCg w(home.session());
        w.show();
        auto* grid = w.findChild<DataGrid*>(QStringLiteral("DataGrid2"));
        grid->setFocus();
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(grid->currentRowEditable());
        // The move is made by key, not by click, so the lock has to follow the current row however
        // it changes.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(!grid->currentRowEditable());
        // Typing a character is an attempt to edit the cell, and on a locked line it must bring
        // the message.
        QTest::keyClick(grid, Qt::Key_X);
        QCOMPARE(msg::script::texts(), QStringList{FrmCg::ReviewedLineMessage});
        QCOMPARE(msg::script::shown().last().icon, msg::Icon::Critical);
        click(&w, DataFormToolbar::Delete);
        // The refused delete adds a second message to the one from typing, and the line is still
        // in the table.
        QCOMPARE(msg::script::texts().size(), 2);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 货号 FROM 采购单 WHERE id = ?"), {locked}).toString(), QStringLiteral("locked"));
        // Moving back up makes the open line editable again.
        QTest::keyClick(grid, Qt::Key_Up);
        QVERIFY(grid->currentRowEditable());
    }

    void lineReviewedOnAnotherWorkstationIsNeitherEditedNorDeleted_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("edit") << true;
        QTest::newRow("delete") << false;
    }
    void lineReviewedOnAnotherWorkstationIsNeitherEditedNorDeleted()
    {
        QFETCH(bool, edit);
        TestHome home;
        const QVariant id = addLine(home.db(), QStringLiteral("CG13000001"), QStringLiteral("A"), 0);
        FrmCg w(home.session());
        auto* grid = w.findChild<DataGrid*>(QStringLiteral("DataGrid2"));
        // The line was loaded while still open, so the grid goes on treating it as editable. The
        // refusal below must therefore come from looking at the stored line at the moment of the
        // write, not from the grid's lock.
        QVERIFY(grid->currentRowEditable());
        const QModelIndex ck = grid->model()->index(0, grid->columnOf(QStringLiteral("CK")));
        QVERIFY(!(grid->model()->flags(ck) & Qt::ItemIsEditable));  // review state is the review's
        home.otherWorkstation().exec(QStringLiteral("UPDATE 采购单 SET CK = 1 WHERE id = ?"), {id});
        // Writes through the model directly, as an editor does on commit; false means the change
        // was not taken.
        if (edit)
            QVERIFY(!grid->model()->setData(grid->model()->index(0, grid->columnOf(QStringLiteral("货号"))), QStringLiteral("B")));
        else
            click(&w, DataFormToolbar::Delete);
        QCOMPARE(msg::script::texts(), QStringList{FrmCg::ReviewedLineMessage});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 货号 FROM 采购单 WHERE id = ?"), {id}).toString(), QStringLiteral("A"));
    }

    // Counterpart of deletingTheOnlyListedLineSwitchesDeleteOff: with a line left in the list,
    // Delete must stay usable.
    void deletingOneOfTwoLinesKeepsDeleteOn()
    {
        TestHome home;
        FrmCg w(home.session());
        for (const char* item : {"A", "B"}) {
            typeLine(w, QString::fromUtf8(item), QStringLiteral("1"), QStringLiteral("1"));
            click(&w, DataFormToolbar::Store);
        }
        click(&w, DataFormToolbar::Delete);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单")).toInt(), 1);
        QVERIFY(w.findChild<DataFormToolbar*>()->button(DataFormToolbar::Delete)->isEnabled());
    }

    // Deleting the only line leaves the table empty, so a number worked out from the stored lines
    // alone would be CG13000001 again. The first window still holds that number and stores under
    // it later; sharing it would mix two suppliers in one order.
    void numberOfAStoredAndDeletedLineIsNotGivenToAnotherWindow()
    {
        TestHome home;
        FrmCg first(home.session());
        typeLine(first, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        box(&first, "TxtGSmc")->setText(QStringLiteral("甲厂"));
        click(&first, DataFormToolbar::Store);
        QCOMPARE(first.orderNumber(), QStringLiteral("CG13000001"));
        click(&first, DataFormToolbar::Delete);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单")).toInt(), 0);

        FrmCg second(home.session());
        QCOMPARE(second.orderNumber(), QStringLiteral("CG13000002"));
        typeLine(second, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
        box(&second, "TxtGSmc")->setText(QStringLiteral("乙厂"));
        click(&second, DataFormToolbar::Store);
        typeLine(first, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("1"));
        click(&first, DataFormToolbar::Store);
        // One distinct supplier also proves that line C went under the first number: with no line
        // there the count would be 0.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT 供应商名称) FROM 采购单 WHERE 单号 = ?"),
                                  {QStringLiteral("CG13000001")}).toInt(), 1);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 单号 FROM 采购单 WHERE 供应商名称 = ?"), {QStringLiteral("乙厂")}).toString(),
                 QStringLiteral("CG13000002"));
    }

    void supplierPickerCannotChangeTheSupplierOfAStoredOrder()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("供应商"), {{QStringLiteral("供应商编号"), QStringLiteral("GS0001")}, {QStringLiteral("供应商名称"), QStringLiteral("甲厂")}});
        db.insert(QStringLiteral("供应商"), {{QStringLiteral("供应商编号"), QStringLiteral("GS0002")}, {QStringLiteral("供应商名称"), QStringLiteral("乙厂")}});
        FrmCg w(home.session());
        auto* picker = w.findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        auto* suppliers = w.findChild<RecordSource*>(QStringLiteral("Adodc1"));
        typeLine(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        suppliers->setCurrentRow(0);
        // Emits the signal by hand in place of a mouse double-click, after making the row current
        // in the record source.
        emit picker->rowDoubleClicked(0);
        QCOMPARE(box(&w, "TxtGSmc")->text(), QStringLiteral("甲厂"));
        click(&w, DataFormToolbar::Store);
        // After the store, and for the order's next line, a double-click changes nothing.
        for (bool nextLine : {false, true}) {
            if (nextLine)
                typeLine(w, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
            // Narrows the list to GS0002 so that row 0 is the other supplier; picking GS0001 again
            // would change nothing and prove nothing.
            suppliers->open(ListQuery::from(QStringLiteral("供应商"))
                                .select({QStringLiteral("供应商编号"), QStringLiteral("供应商名称")})
                                .where(QStringLiteral("供应商编号 = ?"), {QStringLiteral("GS0002")}));
            suppliers->setCurrentRow(0);
            emit picker->rowDoubleClicked(0);
            QCOMPARE(box(&w, "TxtGSbh")->text(), QStringLiteral("GS0001"));
            QCOMPARE(box(&w, "TxtGSmc")->text(), QStringLiteral("甲厂"));
        }
        // Stores line B, which the second pass of the loop left typed. Both lines, A and B, must
        // carry the first supplier.
        click(&w, DataFormToolbar::Store);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单 WHERE 供应商名称 = ?"), {QStringLiteral("甲厂")}).toInt(), 2);
    }

    void deletingTheOnlyListedLineSwitchesDeleteOff()
    {
        TestHome home;
        FrmCg w(home.session());
        typeLine(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        click(&w, DataFormToolbar::Store);
        click(&w, DataFormToolbar::Delete);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单")).toInt(), 0);
        QVERIFY(!w.findChild<DataFormToolbar*>()->button(DataFormToolbar::Delete)->isEnabled());
        // Neither the store nor the delete may have shown a box.
        QVERIFY(msg::script::texts().isEmpty());
    }
};

QTEST_MAIN(TestFrmCg)
#include "tst_frmcg.moc"
