// The statement window driven as a user would: a hand line with its bucket
// line, the checks before a line is stored, the order import with its bucket
// questions, clear, and the line dialog on the line that was double-clicked.
#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "sales/FrmHzd.h"
#include "sales/FrmRHZD.h"
#include "shell/WindowRegistry.h"
#include "support/Rows.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::addPacking;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// The expected statement numbers hang on this date: 1341 reads as year 13, month 4, day 1.
// Changing it breaks the numbers compared in most tests below.
const QDate Today(2013, 4, 1);

QStringList lines(const Db& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 单号, 货号, 件数, 数量, 金额 FROM 核账单 ORDER BY id")))
        out << QStringList{r[QStringLiteral("单号")].toString(), r[QStringLiteral("货号")].toString(),
                           QString::number(r[QStringLiteral("件数")].toDouble()),
                           QString::number(r[QStringLiteral("数量")].toDouble()),
                           QString::number(r[QStringLiteral("金额")].toDouble())}
                   .join(QLatin1Char('|'));
    return out;
}
}  // namespace

// Each test builds its own TestHome, seeds rows directly through Db, then works the window through
// child widgets found by object name. Results are read from two places: the texts that the message
// script recorded and the rows left in the table.
class TestFrmHzd : public QObject {
    Q_OBJECT
    FrmHzd* open(const TestHome& home)
    {
        // The window has no parent and no test deletes it; cleanup() closes whatever is still
        // open.
        auto* w = new FrmHzd(home.session());
        w->show();
        w->activateWindow();
        // Focus checks and the handling that runs when a box is left depend on an active window. A
        // failure here only warns, so a later focus check may be the one that fails.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("statement window not active");
        return w;
    }
    // The name must match the widget's object name exactly, because callers use the pointer
    // without checking it.
    static QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void type(QWidget* w, const char* name, const QString& text)
    {
        QLineEdit* b = box(w, name);
        // Taking the focus is also what leaves the previous box, so whatever the window does on
        // leaving it happens before the first key arrives.
        b->setFocus();
        // With the old text selected, the first key replaces it, so a box can be typed twice, as
        // the quantity 24 and then 12. An empty text sends no key and leaves the box as it was.
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // Runs the button's handler before returning, so answers to its questions must be queued
    // beforehand. It does nothing on a disabled button and, unlike a mouse click, does not move
    // the focus to the button.
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

private slots:
    // The last test opens the statement window by its name through windows(), which needs the
    // registration done first.
    void initTestCase() { registerAllWindows(); }
    // Runs before each data row as well as each plain test, so all of them start at the same fixed
    // moment.
    void init()
    {
        clock::set(QDateTime(Today, QTime(9, 0)));
    }
    // QtTest calls this after a failed check too, so neither an open window nor the fixed clock
    // reaches the next test.
    void cleanup()
    {
        testing::closeAllWindows();
        clock::set({});
    }

    void handLineWithItsBucketLine()
    {
        TestHome home;
        addPacking(home.db(), QStringLiteral("T1"), 12, {.unit = QStringLiteral("KG"), .drum = true, .drumPrice = 2.5});
        // T12 exists only to share its beginning with T1, which keeps "T1" from being a finished
        // item number while it is typed.
        addPacking(home.db(), QStringLiteral("T12"), 6, {.unit = QStringLiteral("KG"), .drum = false});
        FrmHzd* w = open(home);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1341"));
        // The answers are used in order: "abc" is no number, so the same question comes again and
        // takes "4". That is why the text is expected twice below.
        script::answerInput(QStringLiteral("abc"));
        script::answerInput(QStringLiteral("4"));
        type(w, "TxtBh", QStringLiteral("T1"));
        // T12 begins with T1: the focus stays until the item is left.
        QVERIFY(box(w, "TxtBh")->hasFocus());
        type(w, "Txtsl", QStringLiteral("24"));
        QCOMPARE(script::texts(), (QStringList{"请输入此桶数量！", "请输入此桶数量！"}));
        // Cartons are quantity over packing rate: 24 / 12 = 2.
        QCOMPARE(box(w, "Txtjs")->text(), QStringLiteral("2"));
        type(w, "TxtDj", QStringLiteral("3"));
        // 24 × 3 = 72. The price box has not been left yet, so the amount is updated while typing.
        QCOMPARE(box(w, "TxtJe")->text(), QStringLiteral("72"));
        // The amount follows a changed quantity.
        type(w, "Txtsl", QStringLiteral("12"));
        QCOMPARE(box(w, "TxtJe")->text(), QStringLiteral("36"));
        click(w, "CmdAdd");
        // One click stores two rows. The goods line has 12 / 12 = 1 carton and 12 × 3 = 36; the
        // bucket line has no cartons, the 4 answered earlier as quantity and 4 × 2.5 = 10 as
        // amount.
        QCOMPARE(lines(home.db()), (QStringList{"1341|T1|1|12|36", "1341|桶|0|4|10"}));
        // After storing, the window is ready for the next line: focus back on the item, quantity
        // emptied.
        QVERIFY(box(w, "TxtBh")->hasFocus());
        QVERIFY(box(w, "Txtsl")->text().isEmpty());
    }

    void handLineChecks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("no item") << "" << "5" << "请输入要登记的货号!";
        QTest::newRow("no quantity") << "A1" << "" << "请输入“合计数量”！";
        QTest::newRow("quantity not a number") << "A1" << "12a" << "请输入“合计数量”！";
        QTest::newRow("no packaging row") << "ZZ" << "5" << "未查询到任何记录，请重新输入货号！";
        // 1e400 is beyond the range of a double. As a quantity it gets the same message as an
        // empty box, while as a price it gets the range message.
        QTest::newRow("quantity too large") << "A1" << "1e400" << "请输入“合计数量”！";
        QTest::newRow("price too large") << "A1" << "5|1e400" << "输入的数值超出范围！";
        QTest::newRow("price nan") << "A1" << "5|nan" << "输入的数值超出范围！";
        // Both numbers fit a double, but their product, 1e600, does not, so the amount needs a
        // check of its own.
        QTest::newRow("amount too large") << "A1" << "1e300|1e300" << "输入的数值超出范围！";
    }
    void handLineChecks()
    {
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        TestHome home;
        addPacking(home.db(), QStringLiteral("A1"), 0, {.unit = QStringLiteral("KG"), .drum = false});
        FrmHzd* w = open(home);
        type(w, "TxtBh", item);
        // "quantity|price" types a price too.
        const QStringList typed = quantity.split(QLatin1Char('|'));
        if (!typed[0].isEmpty())
            type(w, "Txtsl", typed[0]);
        if (typed.size() > 1)
            type(w, "TxtDj", typed[1]);
        // 包装率 0 leaves the cartons empty: nothing divides by zero.
        QVERIFY(box(w, "Txtjs")->text().isEmpty());
        // Drops what was said while typing, so that the comparison below sees just the messages of
        // the button.
        script::clear();
        click(w, "CmdAdd");
        QCOMPARE(script::texts(), QStringList{message});
        // A refused line must leave no row at all.
        QCOMPARE(lines(home.db()), QStringList{});
    }

    void allNumbersOfTheDayTaken()
    {
        TestHome home;
        addPacking(home.db(), QStringLiteral("A1"), 2, {.unit = QStringLiteral("KG"), .drum = false});
        // A day has six numbers, the plain one and the suffixes -1 to -5. With all of them in the
        // table there is none left to draw.
        for (const char* n : {"1341", "1341-1", "1341-2", "1341-3", "1341-4", "1341-5"})
            home.db().insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), n}});
        // The window still opens and accepts typing; the refusal comes when the line is added.
        FrmHzd* w = open(home);
        type(w, "TxtBh", QStringLiteral("A1"));
        type(w, "Txtsl", QStringLiteral("4"));
        script::clear();
        click(w, "CmdAdd");
        QCOMPARE(script::texts(), QStringList{"今日核账单号已全部使用，不能再新增！"});
        // Still the six seeded rows, so the refused line was not stored under a number already in
        // use.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 核账单")).toInt(), 6);
    }

    void import_data()
    {
        QTest::addColumn<QStringList>("answers");  // "!" cancels
        QTest::addColumn<QStringList>("expected");
        // How often the bucket question for T1 is shown; an answer that is no number adds one.
        QTest::addColumn<int>("questions");
        // T1 brings its 24 and 72 from the order, followed by its bucket line: 4 × 2.5 = 10. N1
        // has no bucket line.
        QTest::newRow("4") << QStringList{"4"} << QStringList{"1341|T1|2|24|72", "1341|桶|0|4|10", "1341|N1|1|5|5"} << 1;
        // The whole number 2 is stored, and the amount follows it rather than the typed 2.5: 2 ×
        // 2.5 = 5.
        QTest::newRow("2.5 gives 2") << QStringList{"2.5"}
                                     << QStringList{"1341|T1|2|24|72", "1341|桶|0|2|5", "1341|N1|1|5|5"} << 1;
        QTest::newRow("abc asks again") << QStringList{"abc", "3"}
                                        << QStringList{"1341|T1|2|24|72", "1341|桶|0|3|7.5", "1341|N1|1|5|5"} << 2;
        // Cancelling the question gives up the whole import: neither T1 nor N1, which needs no
        // question, is stored.
        QTest::newRow("cancel") << QStringList{"!"} << QStringList{} << 1;
    }
    void import()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, expected);
        QFETCH(int, questions);
        TestHome home;
        const Db db = home.db();
        // N1 gets no packing row on purpose: the import must take it without a bucket question.
        addPacking(db, QStringLiteral("T1"), 12, {.unit = QStringLiteral("KG"), .drum = true, .drumPrice = 2.5});
        // Both lines carry the price 3, but N1's amount is 5 × 1 = 5 instead of 15. Finding 5 in
        // the result shows that the import copies the order's amount and does not work it out
        // again.
        for (const auto& [item, qty, cartons] : {std::tuple{"T1", 24.0, 2.0}, std::tuple{"N1", 5.0, 1.0}})
            db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("HT7")}, {QStringLiteral("货号"), item},
                                             {QStringLiteral("数量"), qty}, {QStringLiteral("件数"), cartons},
                                             {QStringLiteral("单价"), 3.0}, {QStringLiteral("金额"), qty * (item == QStringLiteral("T1") ? 3 : 1)}});
        FrmHzd* w = open(home);
        type(w, "TxtHyh", QStringLiteral("HT7"));
        script::clear();
        // The second argument tells whether the question was confirmed; "!" becomes an empty text
        // with false, a cancel.
        for (const QString& a : answers)
            script::answerInput(a == QStringLiteral("!") ? QString() : a, a != QStringLiteral("!"));
        click(w, "CmdInsertDd");
        QStringList shown = script::texts();
        QCOMPARE(shown.count(QStringLiteral("请输入货号T1所含桶数量！")), questions);
        // The success text must appear exactly when lines were expected, so a cancelled import may
        // not report success.
        QCOMPARE(shown.contains(QStringLiteral("引入成功")), !expected.isEmpty());
        QCOMPARE(lines(db), expected);
    }

    void clearTestsTheTableNotTheList()
    {
        TestHome home;
        FrmHzd* w = open(home);
        script::clear();
        // With an empty table the button only reports that, without asking for confirmation.
        click(w, "CmdCls");
        QCOMPARE(script::texts(), QStringList{"数据库中无任何数据！！"});
        home.db().insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1")}, {QStringLiteral("合约号"), QStringLiteral("H")}});
        type(w, "TxtHyh", QStringLiteral("nothing"));
        click(w, "CmdFind");  // the list is empty now, the table is not
        script::clear();
        // Queued before the click, because the question is asked and answered inside it.
        script::answer(msg::Answer::Yes);
        click(w, "CmdCls");
        QCOMPARE(script::texts(), QStringList{"确实要清除所有数据吗？"});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 核账单")).toInt(), 0);
    }

    // The same check for both ways of writing a statement, typing a line and importing an order.
    void numberBoxShowsTheStatementJustWritten_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("添加") << false;
        QTest::newRow("引入订单") << true;
    }
    void numberBoxShowsTheStatementJustWritten()
    {
        QFETCH(bool, import);
        TestHome home;
        const Db db = home.db();
        addPacking(db, QStringLiteral("A1"), 2, {.unit = QStringLiteral("KG"), .drum = false});
        // An older statement's line is listed first.
        db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1330")}, {QStringLiteral("货号"), QStringLiteral("B")}});
        // This order has no 件数, so the imported line is expected with 0 cartons.
        db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("HT7")}, {QStringLiteral("货号"), QStringLiteral("A1")},
                                          {QStringLiteral("数量"), 4.0}, {QStringLiteral("单价"), 1.0}, {QStringLiteral("金额"), 4.0}});
        FrmHzd* w = open(home);
        // The number is drawn on opening, before anything is stored.
        QCOMPARE(w->CurDh, QStringLiteral("1341"));
        if (import) {
            type(w, "TxtHyh", QStringLiteral("HT7"));
            click(w, "CmdInsertDd");
        } else {
            type(w, "TxtBh", QStringLiteral("A1"));
            type(w, "Txtsl", QStringLiteral("4"));
            click(w, "CmdAdd");
        }
        // The typed line has 4 / 2 = 2 cartons and amount 0, as no price was typed; the imported
        // one keeps the order's amount 4.
        QCOMPARE(lines(db).last(), import ? QStringLiteral("1341|A1|0|4|4") : QStringLiteral("1341|A1|2|4|0"));
        // "打印" right after prints that statement, not the first listed one.
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("1341"));
    }

    void lineDialogKeepsTheStoredAmountUnlessQuantityOrPriceIsEdited_data()
    {
        // An index into TxtPet, except 8, the remark, which is a multi-line box and is found by
        // name.
        QTest::addColumn<int>("boxIndex");  // -1: nothing edited
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // 件数|数量|单价|金额
        // The stored amount is 29 although 10 × 3 = 30, so any unwanted recalculation shows up in
        // the result.
        QTest::newRow("nothing edited") << -1 << "" << "0|10|3|29";
        QTest::newRow("remark edited") << 8 << "改" << "0|10|3|29";
        QTest::newRow("item edited") << 3 << "B2" << "0|10|3|29";
        QTest::newRow("quantity edited") << 5 << "12" << "0|12|3|36";
        QTest::newRow("price edited") << 6 << "2.5" << "0|10|2.5|25";
        // Typing the same 10 again counts as an edit: the amount becomes 10 × 3 = 30 even though
        // the quantity did not change.
        QTest::newRow("quantity retyped alike") << 5 << "10" << "0|10|3|30";
    }
    void lineDialogKeepsTheStoredAmountUnlessQuantityOrPriceIsEdited()
    {
        QFETCH(int, boxIndex);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TestHome home;
        const Db db = home.db();
        const QVariant id = db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1341")}, {QStringLiteral("货号"), QStringLiteral("桶")},
                                                               {QStringLiteral("件数"), 0.0}, {QStringLiteral("数量"), 10.0},
                                                               {QStringLiteral("单价"), 3.0}, {QStringLiteral("金额"), 29.0}});
        FrmRHZD d(db, id);
        // The dialog must show the stored amount as it is; loading the boxes may not trigger the
        // calculation.
        QCOMPARE(d.TxtPet[7]->text(), QStringLiteral("29"));
        if (boxIndex == 8) {
            d.findChild<QPlainTextEdit*>(QStringLiteral("TxtPet_8"))->setPlainText(text);
        } else if (boxIndex >= 0) {
            d.TxtPet[boxIndex]->selectAll();
            QTest::keyClicks(d.TxtPet[boxIndex], text);
        }
        testing::child<QPushButton>(&d, "CmdOk")->click();
        const QVariantMap r = db.firstRow(QStringLiteral("SELECT 件数, 数量, 单价, 金额 FROM 核账单 WHERE id = ?"), {id});
        QCOMPARE(QStringList({QString::number(r[QStringLiteral("件数")].toDouble()), QString::number(r[QStringLiteral("数量")].toDouble()),
                              QString::number(r[QStringLiteral("单价")].toDouble()), QString::number(r[QStringLiteral("金额")].toDouble())})
                     .join(QLatin1Char('|')),
                 stored);
    }

    // A list longer than a page: hand-typed lines (no 序号) first by entry,
    // then the imported ones by 序号, the same read from the start and from
    // the end ("▶|" before the count is known).
    void longListInItsOrderToTheLastPage()
    {
        TestHome home;
        const Db db = home.db();
        QStringList expected, imported;
        db.transaction([&] {
            for (int i = 0; i < 260; ++i) {
                // Every third entry is a hand line: 87 of the 260, leaving 173 imported ones.
                const bool hand = i % 3 == 0;
                // Imported positions stored out of entry order.
                const int position = (i * 7) % 260 + 1;
                const QString item = hand ? QStringLiteral("手%1").arg(i) : QStringLiteral("导%1").arg(position);
                db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("H1")},
                                                   {QStringLiteral("货号"), item},
                                                   {QStringLiteral("序号"), hand ? QVariant() : QVariant(position)}});
                if (hand)
                    expected << item;
                else
                    imported << item;
            }
        });
        // Compares the number after the first character; as plain text, position 10 would come
        // before position 8.
        std::sort(imported.begin(), imported.end(), [](const QString& a, const QString& b) {
            return a.mid(1).toInt() < b.mid(1).toInt();
        });
        expected << imported;
        // Reads the item numbers of rows from up to, but not including, to.
        const auto listed = [](RecordSource* src, int from, int to) {
            QStringList out;
            for (int r = from; r < to; ++r)
                out << src->value(r, QStringLiteral("货号")).toString();
            return out;
        };
        {
            // This window jumps to the end first. It is closed afterwards so that the second one
            // starts with a fresh source that has not been read to the end.
            FrmHzd* w = open(home);
            RecordSource* src = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->source();
            QVERIFY(src->moveLast());
            QCOMPARE(src->value(QStringLiteral("货号")).toString(), expected.last());
            QCOMPARE(src->count(), expected.size());
            // The last 100 rows are read after the jump and must match the same stretch of the
            // expected order.
            QCOMPARE(listed(src, expected.size() - 100, expected.size()), expected.mid(expected.size() - 100));
            w->close();
        }
        FrmHzd* w = open(home);
        RecordSource* src = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->source();
        while (src->canFetchMore())  // page by page, as the grid scrolls
            src->fetchMore();
        QCOMPARE(listed(src, 0, expected.size()), expected);
    }

    void lineDialogEditsTheDoubleClickedLine()
    {
        TestHome home;
        const Db db = home.db();
        // The window is opened by name here, not built with a session as in open(), so the
        // registry must hold the session first.
        windows().setSession(home.session());
        const QDate day(2013, 3, 20);
        // Two lines alike in number, item, price and 序号, told apart only by quantity. An edit that
        // found its line by those shared fields could change the wrong one.
        for (double count : {3.0, 5.0})
            db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1341")}, {QStringLiteral("日期"), day},
                                               {QStringLiteral("货号"), QStringLiteral("桶")}, {QStringLiteral("件数"), 0.0},
                                               {QStringLiteral("数量"), count}, {QStringLiteral("单价"), 2.0},
                                               {QStringLiteral("金额"), count * 2}, {QStringLiteral("序号"), 1}});
        // Has no 序号, so it is listed first although entered last: row 0 is this line, rows 1 and 2
        // are the buckets. The blanks around the number are there for the last check.
        db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral(" 1330 ")}, {QStringLiteral("货号"), QStringLiteral("B")}});
        QPointer<QWidget> w = windows().open(QStringLiteral("FrmHzd"));
        auto* hzd = qobject_cast<FrmHzd*>(w.data());
        QVERIFY(hzd);
        QString caption, shownQuantity;
        // editLine does not return until the dialog is closed, so this is queued first and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FrmRHZD*>(QApplication::activeModalWidget());
            // Without the dialog, caption and quantity stay empty and the comparisons below fail.
            if (!d)
                return;
            caption = d->windowTitle();
            shownQuantity = d->TxtPet[5]->text();
            d->TxtPet[5]->setText(QStringLiteral("6"));
            testing::child<QCheckBox>(d, "Check1")->setChecked(true);
            testing::child<QLineEdit>(d, "TxtRRq")->setText(QStringLiteral("2013-3-25"));
            testing::child<QPushButton>(d, "CmdOk")->click();
        });
        hzd->editLine(2);  // the second bucket line, after the line typed by hand
        QCOMPARE(caption, QStringLiteral("核账单修改--【单号：1341】"));
        QCOMPARE(shownQuantity, QStringLiteral("5"));
        // Only the picked line changed: 6 × 2 = 12. The other bucket keeps 3 and 6, and the stored
        // 1330 keeps its blanks.
        QCOMPARE(lines(db), (QStringList{"1341|桶|0|3|6", "1341|桶|0|6|12", " 1330 |B|0|0|0"}));
        // Unlike the quantity, the new date reaches both lines of statement 1341.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 日期 FROM 核账单 WHERE 单号 = '1341'")))
            QCOMPARE(r[QStringLiteral("日期")].toDate(), QDate(2013, 3, 25));
        // The statement window stands open again, afresh: a new number is
        // drawn, and the number box shows the trimmed number of the first listed line.
        auto* again = windows().find<FrmHzd>(QStringLiteral("FrmHzd"));
        QVERIFY(again);
        // 1341 is in the table by now, so the next free number is the one with the first suffix.
        QCOMPARE(again->CurDh, QStringLiteral("1341-1"));
        QCOMPARE(box(again, "TxtDh")->text(), QStringLiteral("1330"));
    }
};

QTEST_MAIN(TestFrmHzd)
#include "tst_frmhzd.moc"
