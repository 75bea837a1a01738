// The customer and supplier searches: filtering by one box at a time, the
// count label, a read-only grid, and a print of exactly the listed rows.
#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/TypingPause.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "reports/FrmRpt.h"
#include "core/ProgramFolder.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "core/SharedState.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
// Runs each test twice, once for each window name given by kinds(). A test stores three parties in
// its own TestHome, opens the search on that home's session, types into boxes found by object name
// and reads back the grid, the label or the print preview. The filter works behind a typing pause,
// so a test calls TypingPause::flushAll() before it reads the result or polls with QTRY_COMPARE.
// The caller owns the window returned here and declares it after the home, so the window is
// destroyed first.
std::unique_ptr<masterdata::PartySearch> openSearch(const TestHome& home, const QString& which)
{
    if (which == QLatin1String("FrmFindKh"))
        return std::make_unique<FrmFindKh>(home.session());
    return std::make_unique<FrmFindGys>(home.session());
}
// Uses the same test on the name as openSearch, so the rows stored and the window opened belong to
// one register. It needs no window, which lets fill run before one is opened.
const masterdata::PartyKind& kindOf(const QString& which)
{
    return which == QLatin1String("FrmFindKh") ? masterdata::customers() : masterdata::suppliers();
}
// The rows are chosen so that the filters give different answers: "12" is in 0012 and 0120, while
// 张 is in the contacts of 0012 and 0003.
void fill(const Db& db, const masterdata::PartyKind& kind)
{
    const char* rows[][3] = {{"0012", "甲厂", "张三"}, {"0120", "乙厂", "李四"}, {"0003", "丙厂", "张五"}};
    for (const auto& r : rows)
        db.insert(kind.table, {{kind.keyColumn, kind.numbers.prefix + QString::fromUtf8(r[0])},
                               {kind.nameColumn, QString::fromUtf8(r[1])},
                               {QStringLiteral("联系人"), QString::fromUtf8(r[2])}});
}
// Reads the keys through the grid, so the tests see what the user sees. The key column is found by
// name and may stand anywhere.
QStringList listedKeys(masterdata::PartySearch* w)
{
    auto* grid = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
    QStringList keys;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        keys << grid->text(r, w->kind().keyColumn);
    // Sorted, so a comparison checks which rows are listed and not their order.
    keys.sort();
    return keys;
}
}  // namespace

class TestPartySearch : public QObject {
    Q_OBJECT

    static void kinds()
    {
        // QFETCH(QString, window) finds this column by its name and type, so they must agree.
        QTest::addColumn<QString>("window");
        QTest::newRow("customers") << "FrmFindKh";
        QTest::newRow("suppliers") << "FrmFindGys";
    }

private slots:
    void cleanup() { testing::closeAllWindows(); }

    void filtersByTheChangedBoxOnly_data() { kinds(); }
    void filtersByTheChangedBoxOnly()
    {
        QFETCH(QString, window);
        TestHome home;
        fill(home.db(), kindOf(window));
        auto w = openSearch(home, window);
        const QString p = w->kind().numbers.prefix;
        auto* label = w->findChild<QLabel*>(QStringLiteral("Lab1"));
        TypingPause::flushAll();
        QCOMPARE(label->text(), QStringLiteral("总计： 3 条纪录！检索到符合条件纪录： 3 条！"));
        w->findChild<QLineEdit*>(QStringLiteral("Txt1_0"))->setText(QStringLiteral("12"));
        TypingPause::flushAll();
        QCOMPARE(listedKeys(w.get()), (QStringList{p + "0012", p + "0120"}));
        QCOMPARE(label->text(), QStringLiteral("总计： 3 条纪录！检索到符合条件纪录： 2 条！"));
        // Txt1_0 still holds "12". With both boxes applied only 0012 would be left; 0003 in the
        // list shows that the last changed box alone counts.
        w->findChild<QLineEdit*>(QStringLiteral("Txt1_2"))->setText(QStringLiteral("张"));
        TypingPause::flushAll();
        QCOMPARE(listedKeys(w.get()), (QStringList{p + "0003", p + "0012"}));
        w->findChild<QLineEdit*>(QStringLiteral("Txt1_1"))->setText(QStringLiteral("无此厂"));
        TypingPause::flushAll();
        QCOMPARE(listedKeys(w.get()), QStringList{});
        QCOMPARE(label->text(), QStringLiteral("总计： 3 条纪录！检索到符合条件纪录： 0 条！"));
        // The grid never edits: rows change in the registers only.
        w->findChild<QLineEdit*>(QStringLiteral("Txt1_1"))->clear();
        // Row 0 must exist for the next check to mean anything: an invalid index has no edit flag
        // either.
        TypingPause::flushAll();
        auto* grid = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    }

    // Typing never waits for the list: a keystroke only starts the pause;
    // the list and its count follow the box's final text, and a count for a
    // text a newer keystroke overtook is never shown.
    void typingWaitsForAPauseAndShowsTheFinalText_data() { kinds(); }
    void typingWaitsForAPauseAndShowsTheFinalText()
    {
        QFETCH(QString, window);
        TestHome home;
        fill(home.db(), kindOf(window));
        auto w = openSearch(home, window);
        const QString p = w->kind().numbers.prefix;
        auto* label = w->findChild<QLabel*>(QStringLiteral("Lab1"));
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("Txt1_0"));
        TypingPause::flushAll();
        // Kept to prove later that the label did not change while a newer text was waiting.
        const QString before = label->text();
        box->setText(QStringLiteral("0"));
        box->setText(QStringLiteral("01"));
        QCOMPARE(listedKeys(w.get()).size(), 3);  // nothing read inside the keystrokes
        auto* filter = w->findChild<TypingPause*>();
        QVERIFY(filter && filter->isPending());
        // The pause runs out and the list of "01" is read; a key pressed
        // meanwhile ("012") overtakes it: the count of "01" is never shown.
        auto* source = w->findChild<RecordSource*>(QStringLiteral("Adodc1"));
        // Changes the box during the model's reset, before the count is shown. The test on "01"
        // lets it act once, as the box then holds "012".
        connect(source, &QAbstractItemModel::modelReset, this, [&] {
            if (box->text() == QLatin1String("01"))
                box->setText(QStringLiteral("012"));
        });
        // QTRY_COMPARE runs the event loop, so the pause ends by itself here; a flush would not
        // show that.
        QTRY_COMPARE(listedKeys(w.get()), (QStringList{p + "0012", p + "0120"}));
        QCOMPARE(box->text(), QStringLiteral("012"));
        // "01" and "012" both list 0012 and 0120, so the list cannot tell which text was read. The
        // unchanged label can.
        QCOMPARE(label->text(), before);
        QVERIFY(filter->isPending());
        TypingPause::flushAll();
        QCOMPARE(listedKeys(w.get()), (QStringList{p + "0012", p + "0120"}));
        QCOMPARE(label->text(), QStringLiteral("总计： 3 条纪录！检索到符合条件纪录： 2 条！"));
        box->setText(QStringLiteral("0120"));
        QTRY_COMPARE(listedKeys(w.get()), QStringList{p + "0120"});
        // Polled as well, because the count may arrive after the list.
        QTRY_COMPARE(label->text(), QStringLiteral("总计： 3 条纪录！检索到符合条件纪录： 1 条！"));
    }

    void printPrintsExactlyTheListedRows_data() { kinds(); }
    void printPrintsExactlyTheListedRows()
    {
        QFETCH(QString, window);
        TestHome home;
        const masterdata::PartyKind& kind = kindOf(window);
        // The layout has to be in place before the print; a failure ends the test here and not at
        // a missing preview.
        QVERIFY(testing::installLayout(kind.reportFile));
        fill(home.db(), kind);
        auto w = openSearch(home, window);
        w->findChild<QLineEdit*>(QStringLiteral("Txt1_2"))->setText(QStringLiteral("张"));
        TypingPause::flushAll();
        w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        QCOMPARE(preview->request().file, kind.reportFile);
        QStringList printed;
        // Checks the keys of the rows given to the preview first and the text drawn on its pages
        // afterwards.
        for (int r = 0; r < preview->rows().RecordCount(); ++r)
            printed << preview->rows().value(r, kind.keyColumn).toString();
        printed.sort();
        QCOMPARE(printed, (QStringList{kind.numbers.prefix + "0003", kind.numbers.prefix + "0012"}));
        const QString page = preview->document().pageTexts().join(QLatin1Char('\n'));
        QVERIFY(page.contains(QStringLiteral("丙厂")) && page.contains(QStringLiteral("甲厂")));
        QVERIFY(!page.contains(QStringLiteral("乙厂")));
        preview->close();
    }
};

QTEST_MAIN(TestPartySearch)
#include "tst_partysearch.moc"
