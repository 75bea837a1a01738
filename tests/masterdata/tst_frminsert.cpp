// Product entry and its edit dialog: the number a picture gives, what a new
// product stores, the order of the required-field messages, the photo of the
// chosen product, and edits and deletes that reach the chosen row when
// product numbers repeat.
#include <QtTest>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "core/SharedState.h"
#include "masterdata/FrmInsert.h"
#include "masterdata/FrmRevise.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addProduct;
using testing::TestHome;

namespace {
// The boxes are told apart by a number in their name. In these tests 0 is 编号, 3 is 单价, 5 is 外箱尺码
// and, in the change dialog, 6 is 净重.
QLineEdit* pet(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("TxtPet_%1").arg(i)); }
// The category and unit of the products stored beforehand.
const testing::ProductColumns Sample{.category = QStringLiteral("其他"), .unit = QStringLiteral("PCS")};
// Writes a small real PNG and gives its path. The file is closed when f goes out of scope on
// return, so the bytes are on disk before a caller opens it. The name matters: its part before the
// first dot becomes the product number.
QString writePicture(const TestHome& home, const QString& name)
{
    const QString path = home.path(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(testing::pictureBytes(8, 8, Qt::red, "PNG"));
    return path;
}
// The message boxes shown (the file dialogs left out).
QStringList boxTexts()
{
    // Picking a picture is recorded in the same list as the message boxes. Tests that choose a
    // file need this filter, or the file dialog would count as a message.
    QStringList out;
    for (const msg::script::Shown& s : msg::script::shown())
        if (s.kind == msg::script::Shown::Box)
            out << s.text;
    return out;
}
bool showsPicture(QWidget* w)
{
    // A label without a picture returns a null pixmap, which is how an emptied picture box is
    // recognised.
    const QLabel* img = w->findChild<QLabel*>(QStringLiteral("imgFile"));
    return !img->pixmap().isNull();
}
}  // namespace

// Each test works on its own TestHome, and dialogs are answered through msg::script, with the
// answer queued before the call that needs it. Rows are told apart by id or price where product
// numbers repeat.
class TestFrmInsert : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row, also after a failed check, so that no window made
    // with new is still open when the next test looks for one.
    void cleanup() { testing::closeAllWindows(); }

    void productNumberFromPictureTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("number");
        QTest::newRow("A123.jpg") << "/pics/A123.jpg" << "A123";
        // The name has two dots and is cut at the first: B-7, not B-7.front.
        QTest::newRow("first dot") << "/pics/B-7.front.jpg" << "B-7";
        QTest::newRow("no dot") << "/pics/C9" << "C9";
        // Only the file name counts. Cutting the whole path at its first dot would leave /p here.
        QTest::newRow("dot in folder") << "/p.ics/D1.png" << "D1";
    }
    void productNumberFromPictureTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, number);
        // A static function that works on the path text alone, so the files named in the rows need
        // not exist.
        QCOMPARE(FrmInsert::productNumberOf(path), number);
    }

    void storeWritesTheTypedValues()
    {
        TestHome home;
        const QString picture = writePicture(home, QStringLiteral("A123.front.png"));
        auto& w = *new FrmInsert(home.session());
        w.show();
        auto* save = w.findChild<QPushButton*>(QStringLiteral("CmdSave"));
        // Nothing can be saved before an entry has begun; choosing the picture below is what
        // enables the button.
        QVERIFY(!save->isEnabled());
        // Has to come before the click, because the file is asked for while the click is handled.
        msg::script::answerFile(picture);
        w.findChild<QPushButton*>(QStringLiteral("CmdSelect"))->click();
        // The number is taken from the file name A123.front.png, up to its first dot.
        QCOMPARE(pet(&w, 0)->text(), QStringLiteral("A123"));
        QVERIFY(showsPicture(&w));
        QVERIFY(save->isEnabled());
        pet(&w, 1)->setText(QStringLiteral("猫窝"));
        // The currency sign is dropped, and 12.5 is stored.
        pet(&w, 3)->setText(QStringLiteral("12.5元"));
        pet(&w, 5)->setText(QStringLiteral("60*40*30"));
        // Index 1 is the second category, which the stored row below shows to be 宠物垫.
        w.findChild<QComboBox*>(QStringLiteral("DtComb1"))->setCurrentIndex(1);
        w.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("DZ"));
        save->click();
        QCOMPARE(boxTexts(), QStringList{});
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM pet"));
        QCOMPARE(row.value(QStringLiteral("编号")).toString(), QStringLiteral("A123"));
        QCOMPARE(row.value(QStringLiteral("类别")).toString(), QStringLiteral("宠物垫"));
        QCOMPARE(row.value(QStringLiteral("单价")).toDouble(), 12.5);
        // The box for 装箱率 was left empty. It is stored as 0, and the empty 备注 further down as 无.
        QCOMPARE(row.value(QStringLiteral("装箱率")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("单位")).toString(), QStringLiteral("DZ"));
        QCOMPARE(row.value(QStringLiteral("外箱尺码")).toString(), QStringLiteral("60*40*30"));
        QCOMPARE(row.value(QStringLiteral("备注")).toString(), QStringLiteral("无"));
        // The file is read again to compare it byte for byte: the photo is stored as it was on
        // disk and not encoded anew.
        QFile f(picture);
        f.open(QIODevice::ReadOnly);
        QCOMPARE(row.value(QStringLiteral("photo")).toByteArray(), f.readAll());
        // The entry is empty, the unit keeps its choice, the new product is current.
        QVERIFY(pet(&w, 0)->text().isEmpty());
        QVERIFY(pet(&w, 1)->text().isEmpty());
        QVERIFY(!save->isEnabled());
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("DZ"));
        QCOMPARE(w.source()->value(QStringLiteral("编号")).toString(), QStringLiteral("A123"));
        // The entry's picture is gone with the entry. What shows now is the stored photo of the
        // new current product.
        QVERIFY(showsPicture(&w));
    }

    void requiredFieldsAreAskedForInOrder_data()
    {
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("category");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // All three are missing, and only the number is asked for: the first failed check ends the
        // store.
        QTest::newRow("nothing") << false << false << false << "请填入完整的产品编号！" << "TxtPet_0";
        QTest::newRow("no category") << true << false << false << "请选择产品要归属的类！" << "DtComb1";
        QTest::newRow("no unit") << true << true << false << "请选择单位！" << "Combo1";
    }
    void requiredFieldsAreAskedForInOrder()
    {
        QFETCH(bool, number);
        QFETCH(bool, category);
        QFETCH(bool, unit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestHome home;
        auto& w = *new FrmInsert(home.session());
        w.show();
        if (number)
            pet(&w, 0)->setText(QStringLiteral("N1"));
        // Both combo boxes start without a choice, so index 0 is a real selection here and not the
        // default.
        if (category)
            w.findChild<QComboBox*>(QStringLiteral("DtComb1"))->setCurrentIndex(0);
        if (unit)
            w.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(0);
        // Called directly for its return value, and because CmdSave is disabled on an untouched
        // entry, where a click would do nothing.
        QVERIFY(!w.SaveFile());
        QCOMPARE(msg::script::texts(), QStringList{message});
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::None);
        QCOMPARE(w.focusWidget()->objectName(), focus);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM pet")).toInt(), 0);
        // A refusal must not clear what has been typed: N1 is still in its box.
        QCOMPARE(pet(&w, 0)->text(), number ? QStringLiteral("N1") : QString());
    }

    // The product number reaches the change dialog as an argument.
    void reviseDialogGetsTheProductNumberByArgument()
    {
        TestHome home;
        const QVariant id = addProduct(home.db(), QStringLiteral("H1"), 4, Sample);
        // The dialog gets the id beside the number. The number appears in the title, while the id
        // can pick one row even when numbers repeat.
        FrmRevise* dlg = FrmRevise::showFor(nullptr, home.db(), id, QStringLiteral("H1"), {});
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("产品信息修改--【H1】"));
        // The price was given only to the database, so the 4 shows that the dialog has loaded the
        // row.
        QCOMPARE(pet(dlg, 3)->text(), QStringLiteral("4"));
    }

    void photoOfTheChosenProductIsShownAndCleared()
    {
        TestHome home;
        addProduct(home.db(), QStringLiteral("P1"), 1,
                   {.category = QStringLiteral("其他"), .unit = QStringLiteral("PCS"), .photo = testing::pictureBytes(8, 8, Qt::blue, "PNG")});
        addProduct(home.db(), QStringLiteral("P2"), 2, Sample);
        auto& w = *new FrmInsert(home.session());
        w.show();
        // The first row is current as soon as the window opens, so its photo shows without any
        // selection.
        QVERIFY(showsPicture(&w));
        QVERIFY(w.source()->setCurrentRow(1));
        // P2 has no photo. The box must be emptied, or the photo of P1 would appear to belong to
        // P2.
        QVERIFY(!showsPicture(&w));
        QVERIFY(w.source()->setCurrentRow(0));
        QVERIFY(showsPicture(&w));
        QVERIFY(msg::script::texts().isEmpty());
        // A cancelled file dialog with no picture chosen empties the picture box.
        msg::script::answerFile(QString());
        w.choosePicture();
        QVERIFY(!showsPicture(&w));
        // A file that is no picture is refused.
        const QString notPicture = home.path(QStringLiteral("X9.txt"));
        QFile f(notPicture);
        f.open(QIODevice::WriteOnly);
        f.write("text");
        // Closed by hand, because the file is read within this same scope and the text could
        // otherwise still sit in the buffer.
        f.close();
        msg::script::answerFile(notPicture);
        w.choosePicture();
        // The number X9 is not taken over either: the file is refused before its name is used.
        QVERIFY(pet(&w, 0)->text().isEmpty());
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("所选文件不是可以读取的图片，请重新选择！")});
    }

    void listIsReadOnly()
    {
        TestHome home;
        addProduct(home.db(), QStringLiteral("P1"), 1, Sample);
        auto& w = *new FrmInsert(home.session());
        w.show();
        auto* grid = w.findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        // Asks the model for the cell's flags instead of trying to type, so the check does not
        // depend on focus or on how the grid starts an edit.
        const QModelIndex cell = grid->model()->index(0, grid->columnOf(QStringLiteral("单价")));
        QVERIFY(!(grid->model()->flags(cell) & Qt::ItemIsEditable));
    }

    void listShowsTheProductColumnsWithoutWeightsAndSizes()
    {
        TestHome home;
        addProduct(home.db(), QStringLiteral("P1"), 1, Sample);
        auto& w = *new FrmInsert(home.session());
        w.show();
        auto* grid = w.findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        for (const char* shown : {"类别", "编号", "品名", "规格", "装箱率", "单价", "单位", "外箱尺码", "备注"})
            QVERIFY2(grid->columnOf(QString::fromUtf8(shown)) >= 0, shown);
        // columnOf gives a negative value for a column the grid does not have. Weights and sizes
        // are left out of the list, though the change dialog can edit 净重.
        for (const char* hidden : {"毛重", "净重", "尺码1", "尺码2", "尺码3"})
            QVERIFY2(grid->columnOf(QString::fromUtf8(hidden)) < 0, hidden);
    }

    void editAndDeleteReachTheChosenRowOfARepeatedNumber()
    {
        TestHome home;
        const Db db = home.db();
        // Two products share the number R1. The prices 1 and 2 show which of them a dialog has
        // opened and which one a change has reached.
        const QVariant first = addProduct(db, QStringLiteral("R1"), 1, Sample);
        const QVariant second = addProduct(db, QStringLiteral("R1"), 2, Sample);
        addProduct(db, QStringLiteral("R3"), 3, Sample);
        auto& w = *new FrmInsert(home.session());
        w.show();
        QVERIFY(w.source()->setCurrentRow(1));
        w.editProduct();
        // The dialog does not block, so editProduct has already returned and the dialog is looked
        // up among the open windows.
        auto* dlg = testing::openWindow<FrmRevise>();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("产品信息修改--【R1】"));
        // A price of 2 means the second R1 was loaded. A search by number could have given the
        // first, with price 1.
        QCOMPARE(pet(dlg, 3)->text(), QStringLiteral("2"));
        QVERIFY(dlg->findChild<QComboBox*>(QStringLiteral("DtComb1"))->findText(QStringLiteral("其他")) >= 0);
        pet(dlg, 3)->setText(QStringLiteral("9.5元"));
        pet(dlg, 6)->setText(QStringLiteral("1.2kg"));
        dlg->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
        // Read back by id: the second row has the new price and weight, and the first still costs
        // 1.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 单价 FROM pet WHERE id = ?"), {second}).toDouble(), 9.5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 净重 FROM pet WHERE id = ?"), {second}).toDouble(), 1.2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 单价 FROM pet WHERE id = ?"), {first}).toDouble(), 1.0);
        // The list shows the new price.
        QTRY_VERIFY(!testing::openWindow<FrmRevise>());
        QCOMPARE(w.source()->value(1, QStringLiteral("单价")).toDouble(), 9.5);

        // Chosen again, so the delete does not depend on where the refresh after the edit has left
        // the current row.
        QVERIFY(w.source()->setCurrentRow(1));
        w.findChild<QPushButton*>(QStringLiteral("CmdDel"))->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pet WHERE id = ?"), {second}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pet WHERE id = ?"), {first}).toInt(), 1);
        // R3 has moved up into the place of the deleted row and is now current.
        QCOMPARE(w.source()->value(QStringLiteral("编号")).toString(), QStringLiteral("R3"));
        // Unlike the packaging window, this delete asks no question; the click removes the row at
        // once.
        QVERIFY(msg::script::texts().isEmpty());
    }

    void deleteOnAnEmptyListDisablesTheButton()
    {
        TestHome home;
        auto& w = *new FrmInsert(home.session());
        w.show();
        auto* del = w.findChild<QPushButton*>(QStringLiteral("CmdDel"));
        // There is no row to act on, and the click must leave the button disabled.
        del->click();
        QVERIFY(!del->isEnabled());
    }
};

QTEST_MAIN(TestFrmInsert)
#include "tst_frminsert.moc"
