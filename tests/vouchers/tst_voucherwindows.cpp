// The review, issue and payment windows at their edges: the menu items and
// buttons that open them, the hand-over from 准开单审核 to 开单管理 under the
// B4 right, a non-reviewer refused, a list gone stale before 审核通过, the
// reverse review of a paid voucher (Yes and No), the reviewed rows shown in
// place after 审核通过, navigation keys on reviewed rows, CK as each list
// shows it, review and issue columns never edited in a grid and lines changed
// elsewhere before an edit or a delete, the payment dialog's refusals, and the voucher details.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "schema/Rights.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmYsYf.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/VoucherStore.h"
#include "support/Rows.h"

using namespace cc;
using testing::addProcessing;
using testing::addPurchase;
using testing::addPayable;
using testing::child;
using testing::TestHome;

namespace {

// The name that login() gives a reviewing user. The tests look for it in 审核人, which tells a review
// made by the window under test from one written straight into the table under another name.
const QString Reviewer = QStringLiteral("审核员");

// The first value of the query as an int. A NULL or a value that is not a number becomes 0, so an
// expected 0 alone does not show that the query found anything to count.
int count(const Db& db, const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toInt(); }

// The login of a user who reviews when reviewer is set, with the rights of
// these windows (CK, B4, G1) granted unless rights says otherwise.
Session login(const TestHome& home, const QVariantMap& rights = {}, bool reviewer = true)
{
    QVariantMap row{{QStringLiteral("CK"), 1}, {QStringLiteral("B4"), 1}, {QStringLiteral("G1"), 1}};
    // Inserting a map replaces the values of keys already there, so a caller names only what
    // differs: {B4: 0} leaves CK and G1 at 1. A null value replaces the 1 as well, which is how
    // the empty right gets into the row.
    row.insert(rights);
    home.addUser(QStringLiteral("u1"), QStringLiteral("开票员"), QStringLiteral("pw"), row);
    Session s = home.session(QStringLiteral("u1"));
    // The user of the session is replaced as a whole, after the session was made. The third field
    // decides about reviewing: with an empty string there the same login, with the same rights, is
    // refused by 审核通过, 反审核 and Delete.
    s.user = {QStringLiteral("开票员"), QStringLiteral("u1"), reviewer ? Reviewer : QString()};
    return s;
}

// 准开单审核 on the processing lines of a household, under the main window of the session.
FrmCK* openReview(const Session& session, const QString& household = QStringLiteral("张三"))
{
    MainFrm::showMain(session);
    auto* ck = qobject_cast<FrmCK*>(windows().open(QStringLiteral("FrmCK")));
    // The cast gives null both when no window came back and when it is of another class. The
    // callers check the result with QVERIFY, because a failing check in a helper could not end the
    // test function.
    if (!ck)
        return nullptr;
    // Choosing the kind and typing the name each start work that waits for a pause in the typing.
    // The flush after each step runs it at once, so the list is already narrowed to the household
    // when the caller gets the window.
    child<QRadioButton>(ck, "Opt2")->click();
    TypingPause::flushAll();
    child<QLineEdit>(ck, "TxtName")->setText(household);
    TypingPause::flushAll();
    return ck;
}

// The payment dialog of the first payable listed in 应收应付款.
FrmFk* openPayment(const Session& session, bool receivable)
{
    MainFrm::showMain(session);
    auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
    if (!ysyf)
        return nullptr;
    // Opt1 lists what is receivable and Opt2 what is payable. pay(0) then takes the first row of
    // that list, so a test adds one 应收应付 row of the kind it wants before it calls this.
    child<QRadioButton>(ysyf, receivable ? "Opt1" : "Opt2")->click();
    TypingPause::flushAll();
    return qobject_cast<FrmFk*>(ysyf->pay(0));
}

}  // namespace

// Each test makes its own TestHome, so no rows pass from one data row to the next. The usual order
// is: fill the tables, show the main window with a login, open a window by name, queue the
// scripted answers, act, then compare both the messages shown and the tables. Answers have to be
// queued before the click, as the box is answered while the click is still being handled.
class TestVoucherWindows : public QObject {
    Q_OBJECT
private slots:
    // The tests open and find windows by name through windows(), so the names are registered once,
    // before the first test runs.
    void initTestCase() { registerAllWindows(); }
    // Time stands still at this moment in every test, so nothing that reads the clock can differ
    // from run to run.
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    // ---- opening

    void menuItemsAndButtonsOpenTheWindows_data()
    {
        QTest::addColumn<QString>("action");  // a menu item's name, or "#" + a Toolbar2 button
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("right");
        QTest::newRow("准开单审核, menu") << "PetCK" << "FrmCK" << "CK";
        QTest::newRow("准开单审核, button 18") << "#18" << "FrmCK" << "CK";
        QTest::newRow("开单管理, menu") << "PetKd" << "FrmKd" << "B4";
        QTest::newRow("开单管理, button 21") << "#21" << "FrmKd" << "B4";
        QTest::newRow("应收应付款, menu") << "PetYsyf" << "FrmYsYf" << "G1";
    }
    // Menu items and toolbar buttons are both QActions, so one body serves both: the action is
    // looked up, has to be enabled, and is triggered. The registry has to hold the window under
    // the name and the right in the data row.
    void menuItemsAndButtonsOpenTheWindows()
    {
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(QString, right);
        TestHome home;
        // The user's shortcut toolbar shows every button.
        QVariantMap toolbar{{QStringLiteral("使用者"), QStringLiteral("开票员")}};
        for (const QString& flag : schema::toolbarFlagColumns())
            toolbar.insert(flag, 1);
        // The row is found by the user's name, so 使用者 has to match the name that login() gives the
        // session. It is inserted before showMain, which builds the toolbar from it.
        home.db().insert(QStringLiteral("自定义工具栏"), toolbar);
        MainFrm* main = MainFrm::showMain(login(home));
        // "#18" becomes the number 18 by dropping the first character; a name without # is looked
        // up in the menu.
        QAction* a = action.startsWith(QLatin1Char('#')) ? main->toolButton(action.mid(1).toInt())
                                                           : main->menuAction(action);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
        QWidget* w = windows().find(target);
        QVERIFY(w);
        QCOMPARE(w->objectName(), target);
        QCOMPARE(windows().entry(target)->right, right);
        // An empty list shows that opening raised no refusal and no error box.
        QCOMPARE(msg::script::texts(), QStringList());
    }

    // ---- 准开单审核

    void reviewHandsOverToTheIssueWithTheB4Right_data()
    {
        QTest::addColumn<QVariant>("b4");
        QTest::addColumn<bool>("goOn");  // the answer to "审核通过，是否进入开单管理？"
        QTest::addColumn<bool>("opens");
        QTest::newRow("granted") << QVariant(1) << true << true;
        // A null int stands for a right that was never filled in. It counts as granted, the same
        // as 1; only the 0 in the next row refuses.
        QTest::newRow("granted, empty") << QVariant(QMetaType(QMetaType::Int)) << true << true;
        QTest::newRow("refused") << QVariant(0) << true << false;
        QTest::newRow("answered No") << QVariant(1) << false << false;
    }
    // The right B4 is only tested once the user answers Yes. The review itself is done in all four
    // cases, so a refusal or a No costs the hand-over and not the review.
    void reviewHandsOverToTheIssueWithTheB4Right()
    {
        QFETCH(QVariant, b4);
        QFETCH(bool, goOn);
        QFETCH(bool, opens);
        TestHome home;
        const Db db = home.db();
        // The blanks around the name check that the supplier is handed over trimmed: the issue
        // window has to show 甲厂 and still find this line. The second supplier is there to be left
        // out by the filter.
        addPurchase(db, QStringLiteral(" 甲厂 "), 3, 1.5);
        addPurchase(db, QStringLiteral("乙厂"), 1, 1);
        MainFrm::showMain(login(home, {{QStringLiteral("B4"), b4}}));
        auto* ck = qobject_cast<FrmCK*>(windows().open(QStringLiteral("FrmCK")));
        QVERIFY(ck);
        child<QRadioButton>(ck, "Opt1")->click();
        TypingPause::flushAll();
        child<QLineEdit>(ck, "TxtName")->setText(QStringLiteral("甲"));
        TypingPause::flushAll();
        msg::script::answer(goOn ? msg::Answer::Yes : msg::Answer::No);
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();

        QStringList expected{QStringLiteral("审核通过，是否进入开单管理？")};
        // The refusal comes second, after the question. With the answer No the right is not
        // reached, so no refusal is expected there even though opens is false as well.
        if (goOn && !opens)
            expected << RefusedText;
        QCOMPARE(msg::script::texts(), expected);
        // Exactly one: only the listed line is reviewed. The line of 乙厂, filtered out by 甲, has to
        // stay as it was.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 采购单 WHERE CK = 1 AND 审核人 = ?"), {Reviewer}), 1);
        auto* kd = windows().find<FrmKd>(QStringLiteral("FrmKd"));
        QCOMPARE(kd != nullptr, opens);
        // The review window gives way to the issue window: it is gone exactly when 开单管理 has
        // opened, and stays open after a refusal or a No.
        QCOMPARE(windows().find(QStringLiteral("FrmCK")) != nullptr, !opens);
        if (!opens)
            return;
        // The issue window has to stand on the kind that was reviewed, here purchases with the
        // letter C, and not on whatever kind it starts with.
        QCOMPARE(kd->current().kind->letter, QLatin1Char('C'));
        QCOMPARE(child<QLineEdit>(kd, "TxtName")->text(), QStringLiteral("甲厂"));
        TypingPause::flushAll();
        // The name filter waits for the typing pause as typed text does, so the count is only
        // compared after the flush above.
        QCOMPARE(kd->current().source->count(), 1);
    }

    void nonReviewerIsRefused_data()
    {
        QTest::addColumn<QString>("act");
        QTest::newRow("审核通过") << "review";
        QTest::newRow("反审核") << "reverse";
        QTest::newRow("Delete") << "delete";
    }
    // The three acts that need a reviewer, tried by a user who holds all the rights of the windows
    // but has no reviewer's name.
    void nonReviewerIsRefused()
    {
        QFETCH(QString, act);
        TestHome home;
        const Db db = home.db();
        // One line still to review and one reviewed line with its payable, so each act has
        // something it could change. Were a table empty, the counts at the end would prove
        // nothing.
        addProcessing(db, QStringLiteral("张三"), 10, 1, 0);
        addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1, QStringLiteral("J14000001"));
        addPayable(db, QStringLiteral("J14000001"), QStringLiteral("张三"), 10);
        FrmCK* ck = openReview(login(home, {}, false));
        QVERIFY(ck);
        // Answers are queued although none should be used. If a window did ask before refusing, it
        // would be answered and go on, and the extra text would show up in the comparison below.
        msg::script::answer(msg::Answer::Yes);
        msg::script::answerInput(QStringLiteral("J14000001"));
        if (act == QLatin1String("review")) {
            child<QPushButton>(ck, "CmdCk")->click();
            TypingPause::flushAll();
        } else if (act == QLatin1String("reverse")) {
            child<QCheckBox>(ck, "ChkCk")->click();
            TypingPause::flushAll();
            // The button is enabled, so the refusal comes from the click being handled and not
            // from a button that cannot be pressed.
            QVERIFY(child<QPushButton>(ck, "CmdNotCK")->isEnabled());
            child<QPushButton>(ck, "CmdNotCK")->click();
        } else {
            DataGrid* grid = ck->current().grid;
            QVERIFY(ck->current().source->setCurrentRow(0));
            // The row can be edited, so what stops the key is the user's missing reviewer name and
            // not the state of the line.
            QVERIFY(grid->currentRowEditable());
            QTest::keyClick(grid, Qt::Key_Delete);
        }
        // Refused before anything is asked: no number, no question.
        QCOMPARE(msg::script::texts(), QStringList{RefusedText});
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账")), 2);
        // Still one reviewed line: the review did not add a second and the reverse review did not
        // take the first away.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 1")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), 1);
    }

    void staleListReviewsNothing_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("reviewed") << "UPDATE 生产明细账 SET CK = 1, 审核人 = '别人' WHERE id = ?";
        QTest::newRow("deleted") << "DELETE FROM 生产明细账 WHERE id = ?";
    }
    // A review covers all the listed lines or none. One of two lines is changed behind the
    // window's back, and the line that could still be reviewed must not be reviewed on its own.
    void staleListReviewsNothing()
    {
        QFETCH(QString, elsewhere);
        TestHome home;
        const Db db = home.db();
        addProcessing(db, QStringLiteral("张三"), 10, 1, 0);
        // The id of the second line is kept, so that the other workstation changes exactly this
        // one while the first stays reviewable.
        const QVariant changed = addProcessing(db, QStringLiteral("张三"), 20, 1, 0);
        FrmCK* ck = openReview(login(home));
        QVERIFY(ck);
        // This confirms that both lines are listed before one of them changes.
        QCOMPARE(ck->current().source->count(), 2);
        // The change goes through another connection, so the open window hears nothing of it and
        // still shows the old row when the button is clicked.
        home.otherWorkstation().exec(elsewhere, {changed});

        msg::script::answer(msg::Answer::Yes);
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        QCOMPARE(msg::script::texts(), QStringList{RecordSource::StaleRowMessage});
        // Zero under this reviewer: the untouched line was not reviewed either. In the "reviewed"
        // case the other line bears another name, so it does not count here.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 审核人 = ?"), {Reviewer}), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 0")), 1);
        // The list is read again: the line still to review is all it shows.
        QCOMPARE(ck->current().source->count(), 1);
        // The message takes the place of the question about 开单管理, so the Yes queued above must not
        // have opened that window.
        QVERIFY(!windows().find(QStringLiteral("FrmKd")));
    }

    void reverseReviewOfAPaidVoucherAsksFirst_data()
    {
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        // The question gives the number of cash rows and their sum: one row of 30 here, and 30 +
        // 20.5 = 50.5 over two rows in the cases below.
        QTest::newRow("one payment, No") << QStringList{QStringLiteral("30")} << false
                                         << "凭证号J14000001已付款1笔，共30元，反审核将同时删除这些付款记录，是否继续？";
        QTest::newRow("two payments, No") << QStringList{QStringLiteral("30"), QStringLiteral("20.5")} << false
                                          << "凭证号J14000001已付款2笔，共50.5元，反审核将同时删除这些付款记录，是否继续？";
        QTest::newRow("two payments, Yes") << QStringList{QStringLiteral("30"), QStringLiteral("20.5")} << true
                                           << "凭证号J14000001已付款2笔，共50.5元，反审核将同时删除这些付款记录，是否继续？";
    }
    // A reverse review deletes the payments of the voucher, so it asks first. No leaves everything
    // in place; Yes clears the review, the payable and the cash rows of this number and of no
    // other.
    void reverseReviewOfAPaidVoucherAsksFirst()
    {
        QFETCH(QStringList, payments);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        TestHome home;
        const Db db = home.db();
        addProcessing(db, QStringLiteral("张三"), 10, 10, 0, 1, QStringLiteral("J14000001"));
        // A second voucher of the same household, paid below, so that a delete going by the
        // household instead of the number would be noticed.
        addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 1, QStringLiteral("J14000002"));
        addPayable(db, QStringLiteral("J14000001"), QStringLiteral("张三"), 100);
        addPayable(db, QStringLiteral("J14000002"), QStringLiteral("张三"), 1);
        // Cash rows of the number, as an older database holds them (a
        // processing voucher is paid in full only, and a full payment
        // leaves no payable to reverse).
        for (const QString& p : payments)
            db.insert(QStringLiteral("现金日记账"), {{QStringLiteral("日期"), QDate(2014, 5, 20)},
                                                 {QStringLiteral("凭证号"), QStringLiteral("J14000001")},
                                                 {QStringLiteral("摘要"), QStringLiteral("付张三加工费")},
                                                 {QStringLiteral("支出"), p.toDouble()},
                                                 {QStringLiteral("加工费"), p.toDouble()}});
        // Paid in full through the store, which writes the one cash row that has to outlast the
        // reverse review of the other number.
        VoucherStore(db).pay(QStringLiteral("J14000002"), num::Money::fromTyped(QStringLiteral("1")), {});
        // Taken after the payment, so it includes that row: with two payments it is 3, and after a
        // Yes 3 - 2 = 1 must be left.
        const int cashBefore = count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账"));

        FrmCK* ck = openReview(login(home));
        QVERIFY(ck);
        child<QCheckBox>(ck, "ChkCk")->click();
        TypingPause::flushAll();
        // The number is asked for before the question is put; both answers are queued ahead
        // because the one click runs through both boxes.
        msg::script::answerInput(QStringLiteral("J14000001"));
        msg::script::answer(yes ? msg::Answer::Yes : msg::Answer::No);
        child<QPushButton>(ck, "CmdNotCK")->click();

        QStringList expected{QStringLiteral("请输入凭证号："), question};
        if (yes)
            expected << QStringLiteral("已撤销审核，原凭证号作废，并已消除应收应付账！");
        QCOMPARE(msg::script::texts(), expected);
        // Index 1 is the question, after the prompt for the number. It has to offer Yes and No, as
        // a plain OK would leave no way to keep the payments.
        QCOMPARE(msg::script::shown().at(1).buttons, msg::Buttons::YesNo);
        // After a Yes the line no longer counts as reviewed under its old number; after a No the
        // line, its payable and its payments are all as they were.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 1 AND 凭证号 = 'J14000001'")), yes ? 0 : 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付 WHERE 凭证号 = 'J14000001'")), yes ? 0 : 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账 WHERE 凭证号 = 'J14000001'")),
                 yes ? 0 : int(payments.size()));
        // Another voucher's payment stays.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账 WHERE 凭证号 = 'J14000002'")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), cashBefore - (yes ? int(payments.size()) : 0));
    }

    // ---- the grids of 准开单审核 and 开单管理

    void reviewAndIssueColumnsAreNeverEdited_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("准开单审核") << "FrmCK";
        QTest::newRow("开单管理") << "FrmKd";
    }
    // Each kind in each window is checked column by column: in a row that can be edited, the
    // protected columns and id are closed and the other shown columns are open.
    void reviewAndIssueColumnsAreNeverEdited()
    {
        QFETCH(QString, window);
        TestHome home;
        const Db db = home.db();
        // One unreviewed line of each kind, so that row 0 exists whichever kind the loop chooses.
        addPurchase(db, QStringLiteral("甲厂"), 1, 1);
        addProcessing(db, QStringLiteral("张三"), 1, 1, 0);
        db.insert(QStringLiteral("库存生产单"), {{QStringLiteral("品名"), QStringLiteral("纸箱")},
                                                 {QStringLiteral("加工户"), QStringLiteral("张三")},
                                                 {QStringLiteral("数量"), 1},
                                                 {QStringLiteral("CK"), 0},
                                                 {QStringLiteral("凭证号"), QStringLiteral("0")}});
        MainFrm::showMain(login(home));
        QWidget* w = windows().open(window);
        QVERIFY(w);
        if (auto* kd = qobject_cast<FrmKd*>(w))
            child<QCheckBox>(kd, "CK")->click();  // the unreviewed lines
        TypingPause::flushAll();
        int grids = 0;
        for (const char* option : {"Opt1", "Opt2", "Opt3"}) {
            // 准开单审核 chooses the kind by Opt1..Opt3, 开单管理 by OptCg, OptJg, OptKc.
            const char* kindOption = window == QLatin1String("FrmKd")
                                         ? (QByteArray(option) == "Opt1" ? "OptCg" : QByteArray(option) == "Opt2" ? "OptJg" : "OptKc")
                                         : option;
            child<QRadioButton>(w, kindOption)->click();
            TypingPause::flushAll();
            const vouchers::LineGrid& g = window == QLatin1String("FrmKd") ? qobject_cast<FrmKd*>(w)->current()
                                                                           : qobject_cast<FrmCK*>(w)->current();
            // The option's name is passed as the message, so a failure inside the loop tells which
            // kind it belongs to.
            QVERIFY2(g.source->setCurrentRow(0), kindOption);
            // A reviewed row is read-only as a whole. Only in an editable row does a closed column
            // show that the column itself is protected.
            QVERIFY(g.grid->currentRowEditable());
            QAbstractItemModel* model = g.grid->model();
            for (const QString& column : g.grid->shownColumns()) {
                const bool editable = model->flags(model->index(0, g.grid->columnOf(column))) & Qt::ItemIsEditable;
                const bool protectedColumn = RecordSource::isProtectedColumn(column) || column == QLatin1String("id");
                // The check works both ways: a protected column that can be edited fails, and so
                // does an ordinary column that cannot.
                QVERIFY2(editable != protectedColumn, qPrintable(QString::fromLatin1(kindOption) + QLatin1Char(' ') + column));
            }
            // Writing to the model directly goes around the editor that the grid would have to
            // open, so the refusal must sit in the model too.
            QVERIFY(!model->setData(model->index(0, g.grid->columnOf(QStringLiteral("CK"))), QStringLiteral("1")));
            ++grids;
        }
        // Confirms that all three kinds were gone through.
        QCOMPARE(grids, 3);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 0")), 1);
    }

    void reviewShowsTheListedRowsReviewed_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("counted");  // the list's count asked before the review
        QTest::newRow("one page") << 3 << false;
        QTest::newRow("more than one page") << 250 << false;
        QTest::newRow("more than one page, counted") << 250 << true;
    }
    // After 审核通过 the window keeps the same rows and shows them as reviewed. The sizes cover a list
    // within one page of rows and one beyond it, the latter with and without its count having been
    // asked for before.
    void reviewShowsTheListedRowsReviewed()
    {
        QFETCH(int, lines);
        QFETCH(bool, counted);
        TestHome home;
        const Db db = home.db();
        // One transaction around the inserts saves a commit for each of up to 250 lines.
        db.transaction([&] {
            for (int i = 0; i < lines; ++i)
                addProcessing(db, QStringLiteral("张三"), 10, 1, 0);
        });
        FrmCK* ck = openReview(login(home));
        QVERIFY(ck);
        // A reference, not a copy: the checks after the review see what the window holds then.
        const vouchers::LineGrid& g = ck->current();
        // The starting value, so that the True found below is known to come from the review.
        QCOMPARE(g.grid->text(0, QStringLiteral("CK")), QStringLiteral("False"));
        if (counted)
            QCOMPARE(g.source->count(), lines);
        // With No the window stays open, which the checks of its grid need; a Yes would hand over
        // to 开单管理 and close it.
        msg::script::answer(msg::Answer::No);
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("审核通过，是否进入开单管理？")});
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 1 AND 审核人 = ?"), {Reviewer}), lines);
        // The same rows stay listed (the unreviewed list read again would be
        // empty), showing their new values; the current one is read-only now.
        QCOMPARE(g.source->count(), lines);
        // First, middle and last row: 0, 125 and 249 of 250 lines, or 0, 1 and 2 of three. The
        // later ones lie beyond the first page in the long list, where old values could linger.
        for (int row : {0, lines / 2, lines - 1}) {
            QCOMPARE(g.grid->text(row, QStringLiteral("CK")), QStringLiteral("True"));
            QCOMPARE(g.grid->text(row, QStringLiteral("审核人")), Reviewer);
        }
        QVERIFY(!g.grid->currentRowEditable());
        // The buttons change places with the state of the list: nothing is left to review, and the
        // reverse review becomes possible.
        QVERIFY(!child<QPushButton>(ck, "CmdCk")->isEnabled());
        QVERIFY(child<QPushButton>(ck, "CmdNotCK")->isEnabled());
    }

    void navigationKeysMoveOnReviewedRows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("准开单审核") << "FrmCK" << "此单已通过审核，需要反审核后才能修改相应内容。";
        QTest::newRow("开单管理") << "FrmKd" << "此单已经审核，不能再进行修改！";
    }
    // Reviewed rows refuse editing, but the refusal must not swallow the keys that only move. Both
    // windows are tried, each with its own wording of the message.
    void navigationKeysMoveOnReviewedRows()
    {
        QFETCH(QString, window);
        QFETCH(QString, message);
        TestHome home;
        const Db db = home.db();
        for (int i = 0; i < 4; ++i)
            addProcessing(db, QStringLiteral("张三"), 10, 1, 0, 1);
        MainFrm::showMain(login(home));
        QWidget* w = windows().open(window);
        QVERIFY(w);
        // Only 准开单审核 has to be told to show processing lines that are reviewed. 开单管理 lists them as
        // it opens, which the count of 4 below confirms.
        if (auto* ck = qobject_cast<FrmCK*>(w)) {
            child<QRadioButton>(ck, "Opt2")->click();
            child<QCheckBox>(ck, "ChkCk")->click();  // the reviewed lines
        }
        TypingPause::flushAll();
        const vouchers::LineGrid& g = window == QLatin1String("FrmKd") ? qobject_cast<FrmKd*>(w)->current()
                                                                       : qobject_cast<FrmCK*>(w)->current();
        QCOMPARE(g.source->count(), 4);
        QVERIFY(g.source->setCurrentRow(0));
        QVERIFY(!g.grid->currentRowEditable());
        // Clears what was shown while the window opened, so the empty list expected after the
        // moves speaks for the keys alone.
        msg::script::clear();
        QTest::keyClick(g.grid, Qt::Key_Down);
        QCOMPARE(g.source->currentRow(), 1);
        // With Ctrl, End goes to the last row; the whole path is 0, 1, 3, 2, 0, 3.
        QTest::keyClick(g.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.source->currentRow(), 3);
        QTest::keyClick(g.grid, Qt::Key_Up);
        QCOMPARE(g.source->currentRow(), 2);
        // Four rows fit into one page, so PageUp goes from row 2 straight to the first row and
        // PageDown straight to the last.
        QTest::keyClick(g.grid, Qt::Key_PageUp);
        QCOMPARE(g.source->currentRow(), 0);
        QTest::keyClick(g.grid, Qt::Key_PageDown);
        QCOMPARE(g.source->currentRow(), 3);
        QCOMPARE(msg::script::texts(), QStringList());
        // A key that edits is refused with the window's message; nothing changes.
        QTest::keyClick(g.grid, Qt::Key_5);
        QTest::keyClick(g.grid, Qt::Key_Delete);
        // One message for each key: the digit, which would begin an edit, and Delete. Neither may
        // be dropped silently.
        QCOMPARE(msg::script::texts(), (QStringList{message, message}));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账")), 4);
    }

    void ckShownAsTrueOrFalseWhereTheListsSaySo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("准开单审核, purchase") << "FrmCK" << "Opt1" << "True";
        QTest::newRow("准开单审核, processing") << "FrmCK" << "Opt2" << "True";
        QTest::newRow("开单管理, purchase") << "FrmKd" << "OptCg" << "1";
        QTest::newRow("准开单审核, stock") << "FrmCK" << "Opt3" << "1";
        QTest::newRow("开单管理, processing") << "FrmKd" << "OptJg" << "True";
        QTest::newRow("开单管理, stock") << "FrmKd" << "OptKc" << "1";
    }
    // The same stored 1 reads True in some lists and 1 in others, depending on window and kind.
    // Purchases show the difference: True in 准开单审核, 1 in 开单管理.
    void ckShownAsTrueOrFalseWhereTheListsSaySo()
    {
        QFETCH(QString, window);
        QFETCH(QString, option);
        QFETCH(QString, shown);
        TestHome home;
        const Db db = home.db();
        // One reviewed line of each kind, so the chosen list holds exactly one row and row 0 is
        // the one meant.
        addPurchase(db, QStringLiteral("甲厂"), 1, 1, 1);
        addProcessing(db, QStringLiteral("张三"), 1, 1, 0, 1);
        db.insert(QStringLiteral("库存生产单"), {{QStringLiteral("品名"), QStringLiteral("纸箱")},
                                                 {QStringLiteral("加工户"), QStringLiteral("张三")},
                                                 {QStringLiteral("数量"), 1},
                                                 {QStringLiteral("CK"), 1},
                                                 {QStringLiteral("是否开单"), 0},
                                                 {QStringLiteral("凭证号"), QStringLiteral("0")}});
        MainFrm::showMain(login(home));
        QWidget* w = windows().open(window);
        QVERIFY(w);
        if (auto* ck = qobject_cast<FrmCK*>(w))
            child<QCheckBox>(ck, "ChkCk")->click();  // the reviewed lines
        // child() takes a C string. The byte array made by toLatin1() lives until the end of the
        // whole statement, so its pointer is still valid during the call.
        child<QRadioButton>(w, option.toLatin1().constData())->click();
        TypingPause::flushAll();
        const vouchers::LineGrid& g = window == QLatin1String("FrmKd") ? qobject_cast<FrmKd*>(w)->current()
                                                                       : qobject_cast<FrmCK*>(w)->current();
        QCOMPARE(g.source->count(), 1);
        QCOMPARE(g.grid->text(0, QStringLiteral("CK")), shown);
    }

    // A line can be closed elsewhere in two ways: by being reviewed or by being issued. The edit
    // is tried after both in 准开单审核, since an issued line with CK still 0 would pass a check of CK
    // alone.
    void lineReviewedElsewhereRefusesEditAndDelete_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("elsewhere");
        const QString reviewed = QStringLiteral("UPDATE 生产明细账 SET CK = 1 WHERE id = ?");
        const QString issued = QStringLiteral("UPDATE 生产明细账 SET 是否开单 = 1 WHERE id = ?");
        QTest::newRow("准开单审核, edit, reviewed") << "FrmCK" << false << reviewed;
        QTest::newRow("准开单审核, edit, issued") << "FrmCK" << false << issued;
        QTest::newRow("准开单审核, Delete, reviewed") << "FrmCK" << true << reviewed;
        QTest::newRow("开单管理, edit, reviewed") << "FrmKd" << false << reviewed;
    }
    // The grid believes the row is open, and the table says otherwise. The edit or delete has to
    // notice this as it writes, leave the line alone and tell the user that the list was out of
    // date.
    void lineReviewedElsewhereRefusesEditAndDelete()
    {
        QFETCH(QString, window);
        QFETCH(bool, remove);
        QFETCH(QString, elsewhere);
        TestHome home;
        const Db db = home.db();
        // The id is kept, as the other workstation addresses the line by it.
        const QVariant line = addProcessing(db, QStringLiteral("张三"), 10, 1, 0);
        MainFrm::showMain(login(home));
        QWidget* w = windows().open(window);
        QVERIFY(w);
        if (auto* kd = qobject_cast<FrmKd*>(w))
            child<QCheckBox>(kd, "CK")->click();
        else
            child<QRadioButton>(w, "Opt2")->click();
        TypingPause::flushAll();
        const vouchers::LineGrid& g = window == QLatin1String("FrmKd") ? qobject_cast<FrmKd*>(w)->current()
                                                                       : qobject_cast<FrmCK*>(w)->current();
        QVERIFY(g.source->setCurrentRow(0));
        // Before the change the row is open in the grid, so the refusal that follows must come
        // from comparing with the table and not from what the grid already knew.
        QVERIFY(g.grid->currentRowEditable());
        home.otherWorkstation().exec(elsewhere, {line});

        // Only Delete asks a question. In the edit cases the answer stays unused, and the texts
        // compared below show that nothing was asked.
        msg::script::answer(msg::Answer::Yes);
        if (remove) {
            QTest::keyClick(g.grid, Qt::Key_Delete);
        } else {
            QAbstractItemModel* model = g.grid->model();
            // setData reports the refusal by returning false, so an editor would not take the text
            // as stored.
            QVERIFY(!model->setData(model->index(0, g.grid->columnOf(QStringLiteral("备注"))), QStringLiteral("改过")));
        }
        // Delete puts its question first and finds the change only after the Yes, so it shows two
        // texts where an edit shows one.
        QStringList expected;
        if (remove)
            expected << QStringLiteral("确定要删除“张三”加工的单号S1中货号为“A1”的数据吗？");
        expected << RecordSource::StaleRowMessage;
        QCOMPARE(msg::script::texts(), expected);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账")), 1);
        // The note has to be empty still: the refused text did not reach the table.
        QVERIFY(db.scalar(QStringLiteral("SELECT 备注 FROM 生产明细账")).toString().isEmpty());
        // The list is read again: the line is no longer in the unreviewed list
        // (an issued line stays, now read-only where reviewed).
        if (elsewhere.contains(QStringLiteral("CK = 1")))
            QCOMPARE(g.source->count(), 0);
    }

    // ---- 付款 / 收款

    void amountOfZeroOrBelowIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("pay 0") << "C14000001" << "0" << "打款金额必须大于0！";
        QTest::newRow("pay -100") << "C14000001" << "-100" << "打款金额必须大于0！";
        QTest::newRow("receive 0") << "X14000001" << "0" << "收款金额必须大于0！";
        QTest::newRow("receive -100") << "X14000001" << "-100" << "收款金额必须大于0！";
        // The empty amount means that nothing is typed and the box keeps what it shows by itself
        // after part payment is chosen. That has to be refused just as a typed 0 is.
        QTest::newRow("receive the prompt") << "X14000001" << "" << "收款金额必须大于0！";
    }
    // A refused amount costs nothing but the message: the dialog stays open for another try, no
    // cash row is written and the open amount stays at 500.
    void amountOfZeroOrBelowIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        TestHome home;
        const Db db = home.db();
        addPayable(db, number, QStringLiteral("甲方"), 500);
        // A number that begins with X is a customer's order, so its amount is receivable and
        // stands in 应收; the others are payable and stand in 应付.
        const bool receivable = number.startsWith(QLatin1Char('X'));
        FrmFk* fk = openPayment(login(home), receivable);
        QVERIFY(fk);
        // Opt1 is part payment. It has to be chosen before an amount is entered, because the
        // dialog opens with full payment and a read-only amount.
        child<QRadioButton>(fk, "Opt1")->click();
        if (!amount.isEmpty())
            child<QLineEdit>(fk, "TxtDk")->setText(amount);
        child<QPushButton>(fk, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{refusal});
        QVERIFY(fk->isVisible());
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), 0);
        // The column follows the side the payable was added on; the other one would say nothing
        // about this payment.
        QCOMPARE(db.scalar(receivable ? QStringLiteral("SELECT 应收 FROM 应收应付") : QStringLiteral("SELECT 应付 FROM 应收应付"))
                     .toDouble(),
                 500.0);
    }

    void partPaymentByKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("part");
        QTest::addColumn<QString>("caption");
        QTest::newRow("purchase") << "C14000001" << true << "付款";
        // Processing is the one kind that cannot be paid in part; the other three leave the choice
        // open.
        QTest::newRow("processing") << "J14000001" << false << "付款";
        QTest::newRow("stock") << "K14000001" << true << "付款";
        QTest::newRow("customer order") << "X14000001" << true << "收款";
    }
    // The dialog takes its caption and the choice of part payment from the kind of the voucher
    // number. Whatever the kind, it starts with full payment chosen.
    void partPaymentByKind()
    {
        QFETCH(QString, number);
        QFETCH(bool, part);
        QFETCH(QString, caption);
        TestHome home;
        addPayable(home.db(), number, QStringLiteral("甲方"), 100);
        FrmFk* fk = openPayment(login(home), number.startsWith(QLatin1Char('X')));
        QVERIFY(fk);
        QCOMPARE(fk->windowTitle(), caption);
        QCOMPARE(child<QRadioButton>(fk, "Opt1")->isEnabled(), part);
        QVERIFY(child<QRadioButton>(fk, "Opt2")->isChecked());
        // The amount cannot be typed while full payment is chosen, so it cannot drift away from
        // the open amount.
        QVERIFY(child<QLineEdit>(fk, "TxtDk")->isReadOnly());
    }

    void rowChangedElsewhereBeforeOk_data()
    {
        QTest::addColumn<QString>("paidElsewhere");  // by the other workstation, of 100 open
        QTest::addColumn<bool>("full");              // this dialog pays in full (else 60)
        // In the three cases 0, 90 and 50 are left of 100. The dialog still means to pay 100, 100
        // and 60, and each is more than what is left.
        QTest::newRow("settled, full") << "100" << true;
        QTest::newRow("part paid, full") << "10" << true;
        QTest::newRow("part paid, part above the rest") << "50" << false;
    }
    // The dialog works with the amount it read on opening. If the voucher has been paid in the
    // meantime, OK must write nothing, give the message and close, so that the user starts again
    // from a fresh amount.
    void rowChangedElsewhereBeforeOk()
    {
        QFETCH(QString, paidElsewhere);
        QFETCH(bool, full);
        TestHome home;
        const Db db = home.db();
        addPurchase(db, QStringLiteral("甲厂"), 1, 100, 1, QStringLiteral("C14000001"));
        addPayable(db, QStringLiteral("C14000001"), QStringLiteral("甲厂"), 100);
        FrmFk* fk = openPayment(login(home), false);
        QVERIFY(fk);
        // A QPointer turns null when its object is destroyed, so the check below can tell that the
        // dialog is gone without touching freed memory.
        QPointer<FrmFk> dialog = fk;
        if (!full) {
            child<QRadioButton>(fk, "Opt1")->click();
            child<QLineEdit>(fk, "TxtDk")->setText(QStringLiteral("60"));
        }
        // The other payment falls between opening the dialog and pressing OK. Made any earlier,
        // the dialog would already open with the lower amount.
        VoucherStore(home.otherWorkstation()).pay(QStringLiteral("C14000001"), num::Money::fromTyped(paidElsewhere), {});
        child<QPushButton>(fk, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{vouchers::SettledMessage});
        // A widget closed with deleteLater() lives until its deferred delete event is handled. The
        // test function does not return to the event loop, so the event is sent here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(windows().find<FrmYsYf>(QStringLiteral("FrmYsYf")));
        // The one cash row is the other workstation's; this dialog added none.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 现金日记账")), 1);
        const double rest = 100 - paidElsewhere.toDouble();
        // A settled voucher leaves no payable row at all; a part payment leaves the row with the
        // rest, such as 100 - 10 = 90.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付")), rest > 0 ? 1 : 0);
        if (rest > 0)
            QCOMPARE(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付")).toDouble(), rest);
    }

    // A failed read of the open amount is shown, and no dialog opens with 0.
    void openAmountThatCannotBeReadOpensNothing()
    {
        TestHome home;
        const Db db = home.db();
        addPurchase(db, QStringLiteral("甲厂"), 1, 100, 1, QStringLiteral("C14000001"));
        addPayable(db, QStringLiteral("C14000001"), QStringLiteral("甲厂"), 100);
        MainFrm::showMain(login(home));
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        child<QRadioButton>(ysyf, "Opt2")->click();
        TypingPause::flushAll();
        // Messages from opening the window are dropped, so the first text checked below belongs to
        // pay().
        msg::script::clear();
        // The table is renamed after the list was loaded: the row is still there to be paid, and
        // only the new read of its amount fails.
        db.exec(QStringLiteral("ALTER TABLE 应收应付 RENAME TO 应收应付_gone"));
        QVERIFY(!ysyf->pay(0));
        QVERIFY(!msg::script::shown().isEmpty());
        // Only the beginning is compared, because the rest is the text of the database error.
        QVERIFY(msg::script::texts().first().startsWith(QStringLiteral("错误描述:")));
        QVERIFY(!testing::openWindow<FrmFk>());
        // The table gets its name back while the list window is still open.
        db.exec(QStringLiteral("ALTER TABLE 应收应付_gone RENAME TO 应收应付"));
    }

    // Each total box stands under the column it totals and is as wide, also
    // after the user drags a column wider.
    void totalsStandUnderTheirColumns()
    {
        TestHome home;
        const Db db = home.db();
        addPayable(db, QStringLiteral("C14000001"), QStringLiteral("宁波海星进出口贸易有限公司"), 100);
        MainFrm::showMain(login(home));
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        TypingPause::flushAll();
        auto* grid = child<DataGrid>(ysyf, "DataGrid1");
        // A QVERIFY or QCOMPARE that fails in here leaves only the lambda. The test is still
        // marked as failed, but the lines after the call go on.
        const auto check = [&] {
            // The boxes take their widths as the columns are sized; the
            // total row is laid out again after that.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            for (const auto& [box, column] : {std::pair{"LabSL", "数量"}, std::pair{"LabJE", "金额"},
                                               std::pair{"LabYS", "应收"}, std::pair{"LabYF", "应付"}}) {
                QLabel* total = child<QLabel>(ysyf, box);
                const int c = grid->columnOf(QString::fromUtf8(column));
                QVERIFY(c >= 0);
                // The column's position counts from the viewport of the grid, and the box lies
                // elsewhere in the window. Both are mapped to the window before they are compared.
                const int left = grid->viewport()->mapTo(ysyf, QPoint(grid->columnViewportPosition(c), 0)).x();
                // One pixel of difference is allowed for the left edge; the width has to match
                // exactly.
                QVERIFY2(qAbs(total->mapTo(ysyf, QPoint(0, 0)).x() - left) <= 1, box);
                QCOMPARE(total->width(), grid->columnWidth(c));
            }
        };
        check();
        // A column made 40 wider also pushes the columns to its right along, so the second check
        // covers the boxes that have to move as well as the one that has to grow.
        grid->setColumnWidth(grid->columnOf(QStringLiteral("数量")), grid->columnWidth(grid->columnOf(QStringLiteral("数量"))) + 40);
        check();
    }

    // ---- 账目详情

    void voucherDetails_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("rows");
        // The columns the letter's widths hide (width 1), and the row identities every grid hides.
        QTest::addColumn<QStringList>("hidden");
        // 1.5 × 1.25 = 1.875 and 1 × 1.5 = 1.5 make 3.375, shown as 3.38. Rounding comes after
        // adding up or on the way to the same result; either way two decimals are shown.
        QTest::newRow("purchase: 单价 × 数量") << "C14000001" << "凭证号：C14000001，累计金额：3.38元" << 2
                                               << QStringList{"供应商编号", "采购方式", "CK", "id"};
        // 100 × (1.1 + 0.025) = 112.5, shown without a trailing zero; without the 提成 it would be
        // 110.
        QTest::newRow("processing: with 提成") << "J14000001" << "凭证号：J14000001，累计金额：112.5元" << 1
                                              << QStringList{"订单数量", "生产流程", "CK", "id"};
        // No total is worked out for orders, although both lines hold an amount of 50: the place
        // before 元 stays empty. A voucher without lines shows the same and not a 0.
        QTest::newRow("customer order: no total") << "X14000001" << "凭证号：X14000001，累计金额：元" << 2
                                                  << QStringList{"生产总账id", "id"};
        QTest::newRow("no lines") << "K14000009" << "凭证号：K14000009，累计金额：元" << 0 << QStringList{"主管", "id"};
    }
    // The lines of all the numbers are in the tables each time, and only the payable changes with
    // the data row. The details thus have to pick the kind by the letter and the lines by the
    // whole number.
    void voucherDetails()
    {
        QFETCH(QString, number);
        QFETCH(QString, result);
        QFETCH(int, rows);
        QFETCH(QStringList, hidden);
        TestHome home;
        const Db db = home.db();
        addPurchase(db, QStringLiteral("甲厂"), 1.5, 1.25, 1, QStringLiteral("C14000001"));
        addPurchase(db, QStringLiteral("甲厂"), 1, 1.5, 1, QStringLiteral("C14000001"));
        // Another purchase number with a large amount. If its line slipped in, both the row count
        // and the sum of 3.38 would be off.
        addPurchase(db, QStringLiteral("甲厂"), 100, 1, 1, QStringLiteral("C14000002"));
        addProcessing(db, QStringLiteral("张三"), 100, 1.1, 0.025, 1, QStringLiteral("J14000001"));
        for (const char* item : {"A1", "A2"})
            db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("S1")},
                                              {QStringLiteral("客户名称"), QStringLiteral("客户甲")},
                                              {QStringLiteral("货号"), QString::fromLatin1(item)},
                                              {QStringLiteral("数量"), 10},
                                              {QStringLiteral("单价"), 5},
                                              {QStringLiteral("金额"), 50},
                                              {QStringLiteral("凭证号"), QStringLiteral("X14000001")}});
        addPayable(db, number, QStringLiteral("甲方"), 10);
        MainFrm::showMain(login(home));
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        // OptAll lists both sides, so row 0 is the single payable added above whether the number
        // is receivable or payable.
        child<QRadioButton>(ysyf, "OptAll")->click();
        TypingPause::flushAll();
        auto* details = qobject_cast<FrmZmxq*>(ysyf->details(0));
        QVERIFY(details);
        QCOMPARE(details->resultText(), result);
        auto* grid = child<DataGrid>(details, "VGrid1");
        QCOMPARE(grid->source()->count(), rows);
        // Going through all the columns makes the list of hidden ones exact: a column hidden but
        // not named fails, as does one named but visible.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString name = grid->model()->headerData(c, Qt::Horizontal).toString();
            // A width of 0 or 1 counts as hidden. Names are compared without regard to case, and
            // the failing column is named in the message.
            QVERIFY2((grid->columnWidth(c) <= 1) == hidden.contains(name, Qt::CaseInsensitive), qPrintable(name));
        }
        QCOMPARE(msg::script::texts(), QStringList());
    }

    // A payable without a voucher number has no lines to look up, so details() gives null, opens
    // no window and shows no message.
    void detailsOfAnEmptyNumberOpenNothing()
    {
        TestHome home;
        const Db db = home.db();
        // A null QString is stored as the number, while the row itself is listed like the others.
        addPayable(db, QString(), QStringLiteral("甲方"), 10);
        MainFrm::showMain(login(home));
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        child<QRadioButton>(ysyf, "OptAll")->click();
        TypingPause::flushAll();
        QCOMPARE(ysyf->details(0), nullptr);
        QCOMPARE(testing::openWindow<FrmZmxq>(), nullptr);
        QCOMPARE(msg::script::texts(), QStringList());
    }
};

// The macro supplies main() with an application object, which the widgets need before the first
// one is made. The moc file is included below it because the class with Q_OBJECT is declared in
// this source and not in a header.
QTEST_MAIN(TestVoucherWindows)
#include "tst_voucherwindows.moc"
