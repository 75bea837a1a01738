// The list grid on the engine under test: headers and display formats, the
// columns that are never edited, per-row editability, the conditional cell
// edit, current-row sync, and a large list that opens without reading it all.
#include <QtTest>

#include <QHeaderView>
#include <QToolButton>

#include "datacontrols/DataCombo.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/DataNavigator.h"
#include "datacontrols/MessageBox.h"
#include "shell/frmLogin.h"
#include "support/LineTable.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
// Runs a real grid over a RecordSource and a database table. A test usually builds its own
// fixture, sets up columns and rules, opens a ListQuery and then checks what the grid shows
// against what the source and the database hold. Edits go through the model, so they pass the
// grid's rules without an editor widget being opened. The current row is shared by grid and
// source, and both editability and the text of a column without a row number depend on it.
struct Fixture {
    // The order of the members matters: they are destroyed in reverse, so the grid goes before the
    // source it points to, and the test home goes last.
    TestHome home;
    Db db = home.db();
    schema::Table table = testing::createLineTable(db);
    RecordSource rs;
    DataGrid grid;
    Fixture()
    {
        rs.setDb(db);
        rs.setTable(table);
        showFailures(&rs, &grid);
        grid.setSource(&rs);
        grid.resize(800, 400);
    }
    // Reads the model's flags, which is what a view asks before it opens an editor. The answer can
    // change with the current row, so ask again after each move.
    bool editable(int row, const QString& column) const
    {
        return grid.model()->flags(grid.model()->index(row, grid.columnOf(column))) & Qt::ItemIsEditable;
    }
    // Writes the way a cell editor commits, with setData in the edit role; the result tells
    // whether the model took the value.
    bool edit(int row, const QString& column, const QString& text)
    {
        return grid.model()->setData(grid.model()->index(row, grid.columnOf(column)), text, Qt::EditRole);
    }
};
}  // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void displayFormats_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The first two rows give the currency sign quoted and bare, and both must come out as a
        // plain prefix. 1234.5 is grouped and padded to ￥1,234.50, while 0.1234 is cut to three
        // decimals and keeps its leading zero.
        QTest::newRow("yuan") << "单价" << "\"￥\"#,##0.00" << QVariant(1234.5) << "￥1,234.50";
        QTest::newRow("yuan three") << "单价" << "￥#,##0.000" << QVariant(0.1234) << "￥0.123";
        // 1200.6 must give 1201: the format rounds, where cutting off the decimals would give
        // 1200.
        QTest::newRow("whole rounds") << "数量" << "0" << QVariant(1200.6) << "1201";
        // Without a format, 100 / 12 shows 15 significant digits: the 8 and fourteen 3s.
        QTest::newRow("no format") << "数量" << "" << QVariant(100.0 / 12) << "8.33333333333333";
        QTest::newRow("empty") << "数量" << "0" << QVariant() << "";
        QTest::newRow("yes") << "CK" << "" << QVariant(1) << "是";
        QTest::newRow("no") << "是否开单" << "" << QVariant(0) << "否";
        // An empty yes/no value stays blank, so it can be told from a stored 0, which shows as 否.
        QTest::newRow("yes/no empty") << "CK" << "" << QVariant() << "";
    }
    void displayFormats()
    {
        QFETCH(QString, column);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        Fixture f;
        const QVariant id = f.db.insert(f.table, {{QStringLiteral("货号"), QStringLiteral("A")}});
        // A column name cannot be a bound parameter, so it is put into the text; the value is
        // bound and keeps its type, null included.
        f.db.exec(QStringLiteral("UPDATE 测试明细 SET %1 = ? WHERE id = ?").arg(column), {value, id});
        f.grid.column(column).displayFormat(format);
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        // The same cell is read in two ways: through the grid's text for the current row, which is
        // row 0 after opening, and through the display role that the view paints.
        QCOMPARE(f.grid.text(column), shown);
        QCOMPARE(f.grid.model()->index(0, f.grid.columnOf(column)).data().toString(), shown);
    }

    void headersAndColumns()
    {
        Fixture f;
        f.grid.column(QStringLiteral("CK")).setCaption(QStringLiteral("审核")).width(1500);
        // The last name is in lower case on purpose: it must find the column CK, and shownColumns
        // must return the table's own spelling.
        f.grid.setShownColumns({QStringLiteral("单号"), QStringLiteral("货号"), QStringLiteral("ck")});
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QCOMPARE(f.grid.shownColumns(), (QStringList{QStringLiteral("单号"), QStringLiteral("货号"), QStringLiteral("CK")}));
        // The grid is a view on the source: the chosen columns are its first sections, in their order.
        const auto shown = [&](int v) { return f.grid.horizontalHeader()->logicalIndex(v); };
        QCOMPARE(f.grid.model()->headerData(shown(0), Qt::Horizontal).toString(), QStringLiteral("单号"));
        QCOMPARE(f.grid.model()->headerData(shown(2), Qt::Horizontal).toString(), QStringLiteral("审核"));
        // A twip is 1/1440 inch, so 1500 of them are 100 pixels at 96 dots per inch (1500 / 15).
        QVERIFY(f.grid.columnWidth(shown(2)) >= 100);  // 1500 twips at the least
        // An empty list takes the choice of columns back. The sections asked for below are model
        // columns, not positions on the screen, and CK keeps the caption it was given.
        f.grid.setShownColumns({});
        QCOMPARE(f.grid.model()->columnCount(), f.table.columns.size());
        QCOMPARE(f.grid.model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("审核人"));
        QCOMPARE(f.grid.model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("审核"));
    }

    // Columns are as wide as their heading and contents, up to a limit; a
    // column of names shows a name of 20 characters whole; the row identity
    // is never shown; the last column fills the grid; a width the user
    // dragged stays when the list is read again.
    void columnWidths()
    {
        Fixture f;
        const QString name = QStringLiteral("浙江宁波海星进出口贸易集团股份有限总公司");
        const QString number = QStringLiteral("D2008-001");
        testing::addLine(f.db, number, QStringLiteral("HX-1"), 1);
        f.grid.column(QStringLiteral("货号")).setCaption(QStringLiteral("客户名称"));
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        const QFontMetrics fm = f.grid.fontMetrics();
        // An item view paints its text inside this margin on both sides. Comparing with the bare
        // column width would pass a column in which the text is still cut short.
        const int margin = 2 * (f.grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &f.grid) + 1);
        const int names = f.grid.columnOf(QStringLiteral("货号"));
        // The long name is not in the table, whose only line holds HX-1, so this room has to come
        // from the column counting as one of names and not from its contents.
        QVERIFY(fm.horizontalAdvance(name) <= f.grid.columnWidth(names) - margin);
        const int numbers = f.grid.columnOf(QStringLiteral("单号"));
        QVERIFY(fm.horizontalAdvance(number) <= f.grid.columnWidth(numbers) - margin);
        QVERIFY(f.grid.columnWidth(numbers) < f.grid.columnWidth(names));
        QVERIFY(f.grid.isColumnHidden(f.grid.columnOf(QStringLiteral("id"))));
        // The pairs mark the edges of the rules: ending in the letters id is not enough (Paid),
        // and 单位 alone is no name although 采购单位 is.
        QVERIFY(DataGrid::isIdentityColumn(QStringLiteral("生产总账id")));
        QVERIFY(!DataGrid::isIdentityColumn(QStringLiteral("Paid")));
        QVERIFY(DataGrid::isNameColumn(QStringLiteral("采购单位")));
        QVERIFY(!DataGrid::isNameColumn(QStringLiteral("单位")));
        QVERIFY(!DataGrid::isNameColumn(QStringLiteral("客户编号")));
        // The last column shown fills what is left of the grid's width.
        QHeaderView* header = f.grid.horizontalHeader();
        const int last = f.grid.columnOf(QStringLiteral("日期"));
        // The width is settled while events run, so the comparison is retried until the right edge
        // of the last column meets that of the viewport.
        QTRY_COMPARE(header->sectionViewportPosition(last) + header->sectionSize(last), f.grid.viewport()->width());
        // A long text widens its column only up to the limit.
        f.db.exec(QStringLiteral("UPDATE 测试明细 SET 单号 = ?"), {QString(80, QChar(0x56fd))});
        QVERIFY(f.rs.requery());
        QVERIFY(f.grid.columnWidth(numbers) <= fm.horizontalAdvance(QString(ColumnCharacterLimit, QChar(0x56fd))) + 2 * margin);
        // The user's width stays.
        header->resizeSection(numbers, 77);
        // Reading again is the moment at which the columns could be fitted to their contents once
        // more; a fit to the 80 characters now stored would replace the 77.
        QVERIFY(f.rs.requery());
        QCOMPARE(f.grid.columnWidth(numbers), 77);
    }

    void reviewAndIdentityColumnsAreNeverEdited_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("editable");
        QTest::newRow("quantity") << "数量" << true;
        QTest::newRow("CK") << "CK" << false;
        QTest::newRow("reviewer") << "审核人" << false;
        QTest::newRow("issued") << "是否开单" << false;
        QTest::newRow("voucher") << "凭证号" << false;
        QTest::newRow("identity") << "id" << false;
        // This column is refused only because the test calls setReadOnly on it; the other refused
        // ones must be refused although the whole grid was made editable.
        QTest::newRow("read-only by the window") << "单号" << false;
    }
    void reviewAndIdentityColumnsAreNeverEdited()
    {
        QFETCH(QString, column);
        QFETCH(bool, editable);
        Fixture f;
        testing::addLine(f.db, QStringLiteral("CG1"), QStringLiteral("A"), 1);
        f.grid.setEditable(true);
        f.grid.column(QStringLiteral("单号")).setReadOnly();
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QCOMPARE(f.editable(0, column), editable);
        // The write must be refused as well as the flag: the flag only keeps a view from opening
        // an editor, while setData can be called directly.
        QCOMPARE(f.edit(0, column, QStringLiteral("1")), editable);
    }

    void rowEditabilityFollowsTheCurrentRow()
    {
        Fixture f;
        const QVariant open = testing::addLine(f.db, QStringLiteral("CG1"), QStringLiteral("A"), 1, 0, 0);
        testing::addLine(f.db, QStringLiteral("CG1"), QStringLiteral("B"), 1, 0, 1);
        f.grid.setEditable(true);
        // The rule reads CK from the source each time it is asked, so its answer follows both the
        // row and any value read again.
        f.grid.setRowEditable([&](int row) { return f.rs.value(row, QStringLiteral("CK")).toInt() == 0; });
        QSignalSpy refused(&f.grid, &DataGrid::keyRefused);
        QSignalSpy rows(&f.grid, &DataGrid::rowChanged);
        // Sorting by 货号 fixes the rows the test relies on: A, not reviewed, is row 0 and B,
        // reviewed, is row 1.
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("货号")})));
        QVERIFY(f.grid.currentRowEditable());
        QVERIFY(f.editable(0, QStringLiteral("数量")));
        QVERIFY(!f.editable(1, QStringLiteral("数量")));  // only the current row

        f.grid.setCurrentIndex(f.grid.model()->index(1, 0));  // a click on the reviewed line
        QCOMPARE(f.rs.currentRow(), 1);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.last().at(0).toInt(), 1);
        QVERIFY(!f.grid.currentRowEditable());
        QVERIFY(!f.editable(1, QStringLiteral("数量")));
        // Typing on a row that may not be edited has to be reported once, so that a window can
        // tell the user why nothing happens.
        QTest::keyClick(&f.grid, Qt::Key_5);
        QCOMPARE(refused.size(), 1);

        f.rs.moveFirst();  // the source moves the grid too
        QCOMPARE(f.grid.currentIndex().row(), 0);
        QVERIFY(f.grid.currentRowEditable());
        QVERIFY(f.edit(0, QStringLiteral("数量"), QStringLiteral("4.5")));
        // The edit is in the database at once, with no separate save step.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT 数量 FROM 测试明细 WHERE id = ?"), {open}).toDouble(), 4.5);
        QCOMPARE(f.grid.text(0, QStringLiteral("数量")), QStringLiteral("4.5"));
    }

    void cellEditRefusedOnceAnotherWorkstationReviewed()
    {
        Fixture f;
        const QVariant a = testing::addLine(f.db, QStringLiteral("CG1"), QStringLiteral("A1"), 5);
        // The twin differs from the first line only by its id, so an update that matched on the
        // visible values would change both.
        const QVariant twin = testing::addLine(f.db, QStringLiteral("CG1"), QStringLiteral("A1"), 5);
        f.grid.setEditable(true);
        f.grid.setRowEditable([&](int row) { return f.rs.value(row, QStringLiteral("CK")).toInt() == 0; });
        // Two guards work together: the row rule looks at the values already read, while this
        // condition is tested against the database when the cell is written. Only the second can
        // notice a review made elsewhere since the list was read.
        f.rs.setWriteCondition(QStringLiteral("CK = 0"));
        f.rs.setStaleRowMessage(QStringLiteral("此单已经审核，不能再进行修改！"));
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        QVERIFY(f.edit(0, QStringLiteral("数量"), QStringLiteral("6")));  // the twin keeps its value
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT 数量 FROM 测试明细 WHERE id = ?"), {twin}).toDouble(), 5.0);

        // Another workstation reviews the line meanwhile.
        f.home.otherWorkstation().exec(QStringLiteral("UPDATE 测试明细 SET CK = 1 WHERE id = ?"), {a});
        msg::script::clear();
        // The grid still holds CK = 0 here, so the row rule lets the edit through and the write
        // condition has to stop it. The 6 written before must survive.
        QVERIFY(!f.edit(0, QStringLiteral("数量"), QStringLiteral("7")));
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("此单已经审核，不能再进行修改！")});
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT 数量 FROM 测试明细 WHERE id = ?"), {a}).toDouble(), 6.0);
        // Refreshed: the grid shows the review and the row is no longer editable.
        QCOMPARE(f.grid.text(0, QStringLiteral("CK")), QStringLiteral("是"));
        QVERIFY(!f.grid.currentRowEditable());
    }

    void forcedColumnAndDoubleClick()
    {
        Fixture f;
        testing::addLine(f.db, QStringLiteral("1"), QStringLiteral("A"), 1);
        testing::addLine(f.db, QStringLiteral("2"), QStringLiteral("B"), 2);
        f.grid.setForcedColumn(QStringLiteral("货号"));
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细")).orderBy({QStringLiteral("货号")})));
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QSignalSpy doubles(&f.grid, &DataGrid::rowDoubleClicked);
        f.grid.setCurrentIndex(f.grid.model()->index(1, 0));
        // Column 0 was asked for, but the forced column takes the focus; only the row of the
        // request is kept.
        QCOMPARE(f.grid.currentIndex().column(), f.grid.columnOf(QStringLiteral("货号")));
        const QRect cell = f.grid.visualRect(f.grid.model()->index(1, 3));
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, cell.center());
        // One signal after a click and a double click shows that the single click does not count
        // as one.
        QCOMPARE(doubles.size(), 1);
        QCOMPARE(doubles.first().at(0).toInt(), 1);
        QCOMPARE(f.grid.text(QStringLiteral("货号")), QStringLiteral("B"));
    }

    void largeListOpensWithoutReadingEveryRow()
    {
        Fixture f;
        const int total = 5 * RecordSource::PageSize;
        // One transaction around all the inserts spares a commit for each line.
        f.db.transaction([&] {
            for (int i = 0; i < total; ++i)
                testing::addLine(f.db, QString::number(i), QStringLiteral("H"), i);
        });
        QVERIFY(f.rs.open(ListQuery::from(QStringLiteral("测试明细"))));
        f.grid.show();
        QCOMPARE(f.grid.model()->rowCount(), RecordSource::PageSize);
        QVERIFY(!f.rs.countKnown());
        f.grid.scrollToBottom();  // the view asks for the next page
        QCoreApplication::processEvents();
        QVERIFY(f.grid.model()->rowCount() > RecordSource::PageSize);
        // Reaching the bottom loads further rows but not the rest of the list: the bottom is that
        // of the rows loaded so far.
        QVERIFY(f.grid.model()->rowCount() < total);

        DataNavigator nav(&f.rs);
        // Asking for the count makes it exact, and the model then holds all 500 rows, five pages
        // of 100. A window that shows the total therefore gives up the paged opening.
        nav.setCaption(QStringLiteral("共检索到 %1 条记录！").arg(f.rs.count()));
        QCOMPARE(nav.caption(), QStringLiteral("共检索到 500 条记录！"));
        QCOMPARE(f.grid.model()->rowCount(), total);
        QTest::mouseClick(nav.findChild<QToolButton*>(QStringLiteral("Last")), Qt::LeftButton);
        QCOMPARE(f.grid.currentIndex().row(), total - 1);
        // The lines were numbered from 0, so the last of the 500 holds 499; the button moved the
        // source, and the grid followed.
        QCOMPARE(f.grid.text(QStringLiteral("数量")), QString::number(total - 1));
    }

    void comboListsTheStatementsRows()
    {
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李四"), QStringLiteral("pw"));
        DataCombo combo;
        combo.setEditable(true);
        combo.setEditText(QStringLiteral("typed"));
        // The last argument picks the column to list, here the second one selected. Filling must
        // leave the text the user has typed alone.
        QVERIFY(combo.fill(home.db(), QStringLiteral("SELECT 姓名, 用户名 FROM 系统人员 ORDER BY id"), {}, QStringLiteral("用户名")));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(1), QStringLiteral("li"));
        QCOMPARE(combo.currentText(), QStringLiteral("typed"));
        QVERIFY(combo.fill(home.db(), QStringLiteral("SELECT 界面名称 FROM 权限设置 WHERE 界面编号 = ?"), {QStringLiteral("none")}));
        // A statement without rows is a success with an empty list; only a failing statement, as
        // below, returns false and shows a box.
        QCOMPARE(combo.count(), 0);
        msg::script::clear();
        QVERIFY(!combo.fill(home.db(), QStringLiteral("SELECT nothing FROM 无此表")));
        QCOMPARE(msg::script::shown().size(), 1);
        QCOMPARE(msg::script::shown().first().caption, QStringLiteral("打开记录集错误"));

        // The login's name list is such a combo.
        home.writeSetupIni();
        frmLogin* login = frmLogin::showLogin(false);
        QVERIFY(login);
        auto* names = login->findChild<DataCombo*>(QStringLiteral("DCName"));
        QVERIFY(names);
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(0), QStringLiteral("admin"));
        // Both accounts are listed but none is chosen beforehand: the name box starts empty.
        QCOMPARE(names->currentText(), QString());
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
