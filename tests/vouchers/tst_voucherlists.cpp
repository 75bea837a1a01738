// The voucher and finance lists as they follow typing and reach their end:
// 准开单审核 and 开单管理 filter by party after a pause in typing, the typed
// text taken literally (wildcards and Chinese text), with the count and the
// money of exactly the listed lines; every long list shows its last page
// before its count arrives;
// "审核通过" of a list longer than its fetched pages reviews every listed
// line, and none when a listed line changed elsewhere.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "support/TestWindows.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmRtj.h"
#include "vouchers/FrmXjzd.h"
#include "vouchers/FrmYsYf.h"
#include "vouchers/VoucherStore.h"
#include "support/Rows.h"

using namespace cc;
using testing::addProcessing;
using testing::child;
using testing::TestHome;

namespace {

const QString Reviewer = QStringLiteral("审核员");

// Replaces the database and the user of the home's session. The name fills two user fields, and
// the review test later searches 审核人 for this same text.
Session reviewerSession(const TestHome& home)
{
    Session s = home.session();
    s.db = home.db();
    s.user = {Reviewer, QStringLiteral("u1"), Reviewer};
    return s;
}

// 张%三 and 李_四 hold the two LIKE wildcards as plain characters. Were a typed "%" passed on as a
// pattern, it would list all ten lines instead of the two of 张%三. 王五 matches none of the typed
// texts, so an unfiltered list fails in each data row.
const QStringList Households{QStringLiteral("张三"), QStringLiteral("张%三"), QStringLiteral("李_四"), QStringLiteral("王五"),
                             QStringLiteral("张三丰")};

}  // namespace

class TestVoucherLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    void filtersFollowTypingWithWildcardsAndChineseText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        for (const char* window : {"FrmKd", "FrmCK"}) {
            const auto row = [&](const char* name, const QString& typed, const QStringList& listed) {
                QTest::newRow(qPrintable(QString::fromLatin1(window) + QStringLiteral(", ") + QString::fromUtf8(name)))
                    << QString::fromLatin1(window) << typed << listed;
            };
            row("张", QStringLiteral("张"), {QStringLiteral("张三"), QStringLiteral("张%三"), QStringLiteral("张三丰")});
            row("张三", QStringLiteral("张三"), {QStringLiteral("张三"), QStringLiteral("张三丰")});
            row("%", QStringLiteral("%"), {QStringLiteral("张%三")});
            row("_", QStringLiteral("_"), {QStringLiteral("李_四")});
            row("三 inside", QStringLiteral("三"), {QStringLiteral("张三"), QStringLiteral("张%三"), QStringLiteral("张三丰")});
            row("nobody", QStringLiteral("赵"), {});
        }
    }
    // Counts the list before the typing, right after it and after the pause, then adds up the
    // money again from the rows the list shows, so the report is held against the listed lines and
    // not a fixed figure.
    void filtersFollowTypingWithWildcardsAndChineseText()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        TestHome home;
        const Db db = home.db();
        const bool issue = window == QLatin1String("FrmKd");
        // Each household two lines of money that floats do not add exactly.
        for (const QString& h : Households) {
            // 3 × (0.1 + 0.005) is 0.315 and 1.5 × (2.675 + 0.01) is 4.0275 before any rounding,
            // so both lines carry decimals beyond the fen.
            addProcessing(db, h, 3, 0.1, 0.005, issue ? 1 : 0);
            addProcessing(db, h, 1.5, 2.675, 0.01, issue ? 1 : 0);
        }
        // The opposite state keeps this line out although its party matches "张", "张三" and "三"; its
        // 100 × 100 = 10000 would stand out in the total at once.
        addProcessing(db, QStringLiteral("张三"), 100, 100, 0, issue ? 0 : 1);  // never listed
        QWidget* w = issue ? static_cast<QWidget*>(new FrmKd(reviewerSession(home)))
                           : static_cast<QWidget*>(new FrmCK(reviewerSession(home)));
        // FrmKd shows the processing lines as it opens; the review window needs Opt2 chosen first.
        if (!issue)
            child<QRadioButton>(w, "Opt2")->click();
        TypingPause::flushAll();
        // The pointer is fetched once and read again after the typing, so the filter has to reload
        // this source and not put another in its place.
        RecordSource* source = issue ? qobject_cast<FrmKd*>(w)->current().source : qobject_cast<FrmCK*>(w)->current().source;
        QCOMPARE(source->count(), 2 * Households.size());
        QLabel* report = issue ? child<QLabel>(w, "LabBg") : nullptr;  // the review window has none
        const QString before = issue ? report->text() : QString();

        // setText() emits textChanged but not textEdited, so the window has to follow the former
        // for this to count as typing.
        child<QLineEdit>(w, "TxtName")->setText(typed);
        // Nothing is read within the keystroke: the list and its totals wait for the pause.
        QCOMPARE(source->count(), 2 * Households.size());
        if (issue)
            QCOMPARE(report->text(), before);
        TypingPause::flushAll();

        QStringList shown;
        num::Money money;
        for (int row = 0; row < source->count(); ++row) {
            shown << source->value(row, QStringLiteral("加工户")).toString();
            QVariantMap r;
            for (const char* c : {"加工数量", "单价", "提成"})
                r.insert(QString::fromUtf8(c), source->value(row, QString::fromUtf8(c)));
            money += vouchers::lineAmount(*vouchers::named(QStringLiteral("加工单")), r);
        }
        QStringList expected;
        // A match adds two entries because each household has two lines. Both lists are sorted
        // before they are compared, so the order of the rows is not tested here. For 赵 both are
        // empty, and the report has to state 0 lines.
        for (const QString& h : Households)
            if (listed.contains(h))
                expected << h << h;
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        if (issue) {
            QCOMPARE(report->text(), QStringLiteral("检索报告：符合条件的有") + QString::number(expected.size()) +
                                         QStringLiteral("条数据，金额合计 ") + money.show() + QStringLiteral(" 元。"));
            QCOMPARE(qobject_cast<FrmKd*>(w)->total().text(), money.text());
        }
        delete w;
    }

    void lastPageOfEachLongList_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"FrmKd", "FrmCK", "FrmYsYf", "FrmXjzd", "FrmRtj"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void lastPageOfEachLongList()
    {
        QFETCH(QString, window);
        // Two full pages and 37 rows more, so that the last page is a partial one and lies well
        // beyond the first.
        constexpr int Rows = 2 * RecordSource::PageSize + 37;
        TestHome home;
        const Db db = home.db();
        QVariant last;
        db.transaction([&] {
            for (int i = 0; i < Rows; ++i) {
                // The days rise with the ids, i = 31 giving 2014-02-01, so in the dated tables the
                // row inserted last is also the last by date, whichever of the two an ascending
                // list sorts by.
                const QDate day = QDate(2014, 1, 1).addDays(i);
                if (window == QLatin1String("FrmKd") || window == QLatin1String("FrmCK"))
                    last = addProcessing(db, QStringLiteral("户%1").arg(i), 1, 1, 0, window == QLatin1String("FrmKd") ? 1 : 0, QStringLiteral("0"), day);
                else if (window == QLatin1String("FrmYsYf"))
                    last = db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("J%1").arg(i)},
                                                                {QStringLiteral("金额"), 1.0}, {QStringLiteral("应付"), 1.0}});
                else
                    last = db.insert(QStringLiteral("现金日记账"), {{QStringLiteral("日期"), day},
                                                                  {QStringLiteral("摘要"), QStringLiteral("行%1").arg(i)},
                                                                  {QStringLiteral("收入"), 1.0}});
            }
        });
        const Session s = reviewerSession(home);
        QWidget* w = nullptr;
        RecordSource* source = nullptr;
        if (window == QLatin1String("FrmKd")) {
            auto* kd = new FrmKd(s);
            w = kd;
            source = kd->current().source;
        } else if (window == QLatin1String("FrmCK")) {
            auto* ck = new FrmCK(s);
            child<QRadioButton>(ck, "Opt2")->click();
            w = ck;
            source = ck->current().source;
        } else if (window == QLatin1String("FrmYsYf")) {
            w = new FrmYsYf(s);
        } else if (window == QLatin1String("FrmXjzd")) {
            auto* x = new FrmXjzd(s);
            child<QCheckBox>(x, "Check1")->setChecked(true);
            child<QPushButton>(x, "CmdSelect")->click();
            w = x;
        } else {
            w = new FrmRtj(s);
        }
        TypingPause::flushAll();
        // Three of the windows set no source above, so it is looked up among their children.
        // findChild() returns a single match; a second RecordSource in such a window could make
        // the test read the wrong list.
        if (!source)
            source = w->findChild<RecordSource*>();
        QVERIFY(source->canFetchMore());  // pages not fetched yet
        QVERIFY(source->moveLast());
        // The last row shows at once, read from the list's end, before the
        // count that numbers it is delivered; no row number is guessed meanwhile.
        QCOMPARE(source->currentId().toLongLong(), last.toLongLong());
        QVERIFY(!source->countKnown());
        QVERIFY(!source->rowNumberKnown(source->currentRow()));
        // flushAll() also delivers the pending count. The current row then gets its number, the
        // zero-based Rows - 1, and must still be the same record as before.
        TypingPause::flushAll();
        QVERIFY(source->countKnown());
        QVERIFY(source->rowNumberKnown(source->currentRow()));
        QCOMPARE(source->currentId().toLongLong(), last.toLongLong());
        QCOMPARE(source->count(), Rows);
        QCOMPARE(source->currentRow(), Rows - 1);
        delete w;
    }

    void reviewOfAListLongerThanItsPages_data()
    {
        QTest::addColumn<bool>("changedElsewhere");
        QTest::newRow("every listed line") << false;
        QTest::newRow("a fetched line reviewed elsewhere") << true;
    }
    // The review has to work on the filtered query and not on the rows in memory: pages remain to
    // be fetched when CmdCk is pressed, yet all Rows lines or none are expected to change.
    void reviewOfAListLongerThanItsPages()
    {
        QFETCH(bool, changedElsewhere);
        constexpr int Rows = 3 * RecordSource::PageSize + 11;
        TestHome home;
        const Db db = home.db();
        QVariant first;
        db.transaction([&] {
            for (int i = 0; i < Rows; ++i) {
                const QVariant id = addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 0);
                if (i == 0)
                    first = id;
                // Lines of 李四 go in at i = 0, 30, 60 and so on, between the ids of 张三, so a review
                // by id range or of the whole table would take some of them along.
                if (i % 30 == 0)
                    addProcessing(db, QStringLiteral("李四"), 1, 1, 0, 0);
            }
        });
        auto* ck = new FrmCK(reviewerSession(home));
        child<QRadioButton>(ck, "Opt2")->click();
        child<QLineEdit>(ck, "TxtName")->setText(QStringLiteral("张三"));
        TypingPause::flushAll();
        QVERIFY(ck->current().source->canFetchMore());
        QVERIFY(child<QPushButton>(ck, "CmdCk")->isEnabled());
        // The change comes from a second workstation after the window has read its first page, so
        // the list still holds the old values of this line at the click.
        if (changedElsewhere)
            home.otherWorkstation().exec(QStringLiteral("UPDATE 生产明细账 SET CK = 1, 审核人 = '别人' WHERE id = ?"), {first});
        // Earlier texts are dropped so that texts() holds this click's messages alone. The answer
        // is queued beforehand because the question can come up within click().
        msg::script::clear();
        msg::script::answer(msg::Answer::No);  // not on to 开单管理
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        // Counting by reviewer leaves out the line that 别人 took, so the changed case expects 0 and
        // not 1: one stale line holds back the other Rows - 1 as well.
        const int reviewed =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 加工户 = '张三' AND CK = 1 AND 审核人 = ?"), {Reviewer})
                .toInt();
        QCOMPARE(reviewed, changedElsewhere ? 0 : Rows);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 加工户 = '李四' AND CK = 1")).toInt(), 0);
        QCOMPARE(msg::script::texts(), changedElsewhere ? QStringList{RecordSource::StaleRowMessage}
                                                        : QStringList{QStringLiteral("审核通过，是否进入开单管理？")});
        delete ck;
    }
};

QTEST_MAIN(TestVoucherLists)
#include "tst_voucherlists.moc"
