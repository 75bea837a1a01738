// The customer and supplier registers (one implementation, two kinds): the
// key drawn when an addition begins and confirmed when it is stored, the
// button states, deletion, and no silent store when the user moves away.
#include <QtTest>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/DataNavigator.h"
#include "shell/MainFrm.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"
#include "masterdata/FrmGys.h"
#include "masterdata/FrmKH.h"
#include "masterdata/RegisterWindows.h"
#include "support/TestWindows.h"

using namespace cc;
using cc::masterdata::PartyRegister;
using testing::TestHome;

namespace {
// Any name other than FrmKH gives the supplier register. The caller owns the window, which
// therefore goes with the test's scope.
std::unique_ptr<PartyRegister> openRegister(const TestHome& home, const QString& which)
{
    if (which == QLatin1String("FrmKH"))
        return std::make_unique<FrmKH>(home.session());
    return std::make_unique<FrmGys>(home.session());
}
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
// The boxes are numbered: 0 holds the key, 5 the name, and the highest number belongs to the
// remark, which is a QPlainTextEdit and so is not found here.
QLineEdit* box(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("TxtKh_%1").arg(i)); }
QString countLine(QWidget* w) { return w->findChild<DataNavigator*>()->caption(); }
// Writes straight to the table past the register, so the test chooses the key itself. Columns
// other than key and name stay unset.
void addRow(const Db& db, const masterdata::PartyKind& kind, const QString& key, const QString& name)
{
    db.insert(kind.table, {{kind.keyColumn, key}, {kind.nameColumn, name}});
}
}  // namespace

// Tests with a window column run the same steps on both registers and take table, columns, prefix
// and captions from kind(), so expected texts follow the kind. The others use FrmKH alone and may
// name petkh and its columns directly.
class TestPartyRegister : public QObject {
    Q_OBJECT

    static void kinds()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("customers") << "FrmKH";
        QTest::newRow("suppliers") << "FrmGys";
    }

private slots:
    void cleanup() { testing::closeAllWindows(); }

    // The small fixed windows open inside the main window without minimise
    // and maximise buttons, centred across it at their distance from the top.
    void fixedWindowsOpenCentredWithoutMinimiseOrMaximise_data()
    {
        QTest::addColumn<QString>("window");
        // The distance is given in twips and turned into pixels by ui::px for the comparison.
        QTest::addColumn<int>("topTwips");
        QTest::newRow("customers") << "FrmKH" << 500;
        QTest::newRow("suppliers") << "FrmGys" << 500;
        QTest::newRow("cartons") << "FrmZxdj" << 100;
    }
    void fixedWindowsOpenCentredWithoutMinimiseOrMaximise()
    {
        QFETCH(QString, window);
        QFETCH(int, topTwips);
        TestHome home;
        // Both register rights are set to 1, so the windows can be opened for this user.
        home.addUser(QStringLiteral("u1"), QStringLiteral("文员"), QStringLiteral("pw"),
                     {{QStringLiteral("A3"), 1}, {QStringLiteral("A4"), 1}});
        // The main window comes first, because the windows opened below are placed as sub-windows
        // in its area.
        QVERIFY(MainFrm::showMain(home.session(QStringLiteral("u1"), QStringLiteral("文员"))));
        masterdata::registerMasterdataWindows();
        QWidget* w = windows().open(window);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        // Retries while events are handled, so a position set only after open has returned is
        // accepted too.
        QTRY_COMPARE(sub->y(), ui::px(topTwips));
        QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(sub->isVisible());
        const int areaWidth = sub->mdiArea()->viewport()->width();
        // Compares the middle of the sub-window with the middle of the area's viewport.
        // Whole-number halves and a scroll bar can shift it by a few pixels.
        QVERIFY(qAbs(sub->x() + sub->width() / 2 - areaWidth / 2) <= 4);  // a scroll bar may come and go
    }

    // The register's 查询 opens the search through the registry, which
    // answers as the menu does: the search has no right of its own, so it
    // opens whatever the register's right is.
    void searchFromTheRegisterNeedsNoRightOfItsOwn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QVariant>("value");
        // menuItem: the register's own item, which the same code switches off.
        QTest::newRow("customers, 0") << "FrmKH" << "A3" << "Khzl" << "FrmFindKh" << QVariant(0);
        QTest::newRow("suppliers, 0") << "FrmGys" << "A4" << "Cjzl" << "FrmFindGys" << QVariant(0);
        QTest::newRow("customers, 1") << "FrmKH" << "A3" << "Khzl" << "FrmFindKh" << QVariant(1);
        QTest::newRow("customers, empty") << "FrmKH" << "A3" << "Khzl" << "FrmFindKh"
                                          << QVariant(QMetaType(QMetaType::Int));
    }
    void searchFromTheRegisterNeedsNoRightOfItsOwn()
    {
        QFETCH(QString, window);
        QFETCH(QString, code);
        QFETCH(QString, menuItem);
        QFETCH(QString, search);
        QFETCH(QVariant, value);
        TestHome home;
        home.addUser(QStringLiteral("u1"), QStringLiteral("文员"), QStringLiteral("pw"), {{code, value}});
        MainFrm* main = MainFrm::showMain(home.session(QStringLiteral("u1"), QStringLiteral("文员")));
        masterdata::registerMasterdataWindows();
        // Only a stored 0 takes the right away; an empty value counts as granted. isNull has to be
        // asked first, because toInt turns an empty value into 0 as well.
        const bool granted = value.isNull() || value.toInt() != 0;
        // Shows that the right really took effect on the menu, so a search that opens in the rows
        // with 0 does so in spite of it.
        QCOMPARE(main->menuAction(menuItem)->isEnabled(), granted);

        // The register as another window builds it, for the same login.
        std::unique_ptr<PartyRegister> reg;
        if (window == QLatin1String("FrmKH"))
            reg = std::make_unique<FrmKH>(home.session(QStringLiteral("u1")));
        else
            reg = std::make_unique<FrmGys>(home.session(QStringLiteral("u1")));
        button(reg.get(), "CmdFind")->click();
        // The search must be known to the registry as an open window, and no message may have come
        // up on the way.
        QVERIFY(windows().find(search) != nullptr);
        QCOMPARE(msg::script::texts(), QStringList());
    }

    void emptyRegisterStoresTheFirstRow_data() { kinds(); }
    void emptyRegisterStoresTheFirstRow()
    {
        QFETCH(QString, window);
        TestHome home;
        windows().setSession(home.session());
        auto w = openRegister(home, window);
        const masterdata::PartyKind& kind = w->kind();
        QCOMPARE(w->windowTitle(), kind.registerCaption);
        // Without a row there is nothing to change or delete, so only adding is possible.
        QVERIFY(!button(w.get(), "CmdModfiy")->isEnabled() && !button(w.get(), "CmdDel")->isEnabled());
        button(w.get(), "CmdAdd")->click();
        // The key is drawn as soon as the addition begins, before anything is stored; an empty
        // table gives the prefix and 0001.
        QCOMPARE(box(w.get(), 0)->text(), kind.numbers.prefix + QStringLiteral("0001"));
        // While adding, the two buttons change their roles: CmdAdd stores and CmdModfiy cancels.
        // That is why CmdModfiy is enabled now although the table is still empty.
        QCOMPARE(button(w.get(), "CmdAdd")->text(), QStringLiteral("保存[&S]"));
        QCOMPARE(button(w.get(), "CmdModfiy")->text(), QStringLiteral("取消[&C]"));
        QCOMPARE(w->mode(), PartyRegister::Mode::Adding);
        QVERIFY(button(w.get(), "CmdModfiy")->isEnabled() && !button(w.get(), "CmdDel")->isEnabled());
        QVERIFY(!w->findChild<DataNavigator*>()->isEnabled());  // an open addition is not left by moving
        box(w.get(), 5)->setText(QStringLiteral("岚峰贸易"));
        // The remark is the last column of either kind, so its box number is worked out from the
        // number of columns: with ten columns it would be TxtKh_9.
        auto* remark = w->findChild<QPlainTextEdit*>(QStringLiteral("TxtKh_%1").arg(kind.columns.size() - 1));
        remark->setPlainText(QStringLiteral("老客户"));
        button(w.get(), "CmdAdd")->click();
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM ") + kind.table);
        QCOMPARE(row.value(kind.keyColumn).toString(), kind.numbers.prefix + QStringLiteral("0001"));
        QCOMPARE(row.value(kind.nameColumn).toString(), QStringLiteral("岚峰贸易"));
        QCOMPARE(row.value(QStringLiteral("备注")).toString(), QStringLiteral("老客户"));
        QCOMPARE(countLine(w.get()), QStringLiteral("库中共有 1") + kind.countNoun);
        // Once stored, the captions go back and CmdDel becomes usable, since there is now a row to
        // act on.
        QCOMPARE(button(w.get(), "CmdAdd")->text(), QStringLiteral("增加[&A]"));
        QCOMPARE(button(w.get(), "CmdModfiy")->text(), QStringLiteral("修改[&E]"));
        QVERIFY(button(w.get(), "CmdDel")->isEnabled());
        QVERIFY(msg::script::shown().isEmpty());
    }

    void keyTakenMeanwhileGivesTheNextFree_data() { kinds(); }
    // The highest key 0009 makes the register propose 0010. Another workstation then stores a row
    // under 0010, so storing has to confirm the key again and move on to 0011 instead of failing
    // or overwriting.
    void keyTakenMeanwhileGivesTheNextFree()
    {
        QFETCH(QString, window);
        TestHome home;
        windows().setSession(home.session());
        auto w = openRegister(home, window);
        const masterdata::PartyKind& kind = w->kind();
        addRow(home.db(), kind, kind.numbers.prefix + QStringLiteral("0009"), QStringLiteral("旧"));
        button(w.get(), "CmdAdd")->click();
        QCOMPARE(box(w.get(), 0)->text(), kind.numbers.prefix + QStringLiteral("0010"));
        // Goes in after the key was drawn and before it is stored, which is the gap this test is
        // about.
        addRow(home.otherWorkstation(), kind, kind.numbers.prefix + QStringLiteral("0010"), QStringLiteral("别处"));
        box(w.get(), 5)->setText(QStringLiteral("新"));
        button(w.get(), "CmdAdd")->click();
        // The box must follow the key really used, so the user sees 0011 and not the number first
        // proposed.
        QCOMPARE(box(w.get(), 0)->text(), kind.numbers.prefix + QStringLiteral("0011"));
        // Looks the row up by its name, so the key found is the one stored with this addition and
        // not that of a neighbour.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(kind.keyColumn, kind.table, kind.nameColumn),
                                  {QStringLiteral("新")}).toString(),
                 kind.numbers.prefix + QStringLiteral("0011"));
    }

    void cancelInAnEmptyRegisterLeavesItEmpty()
    {
        TestHome home;
        FrmKH w(home.session());
        button(&w, "CmdAdd")->click();
        // During an addition this button is the cancel button, so the click drops the begun row.
        button(&w, "CmdModfiy")->click();
        QCOMPARE(button(&w, "CmdAdd")->text(), QStringLiteral("增加[&A]"));
        QVERIFY(!button(&w, "CmdModfiy")->isEnabled() && !button(&w, "CmdDel")->isEnabled());
        // The drawn key had only been proposed, so cancelling leaves no row behind.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM petkh")).toInt(), 0);
        QCOMPARE(countLine(&w), QStringLiteral("库中共有 0 家客户！"));
    }

    void deleteAsksFirst_data() { kinds(); }
    void deleteAsksFirst()
    {
        QFETCH(QString, window);
        TestHome home;
        windows().setSession(home.session());
        // Opened only to learn the kind, then closed, so that the row is added before the register
        // under test opens and is already its current row.
        auto probe = openRegister(home, window);
        const masterdata::PartyKind& kind = probe->kind();
        probe.reset();
        addRow(home.db(), kind, kind.numbers.prefix + QStringLiteral("0001"), QStringLiteral("甲"));
        auto w = openRegister(home, window);
        // No comes first and must leave the row in place; the same click with Yes then removes it.
        // In this order one row serves both answers.
        msg::script::answer(msg::Answer::No);
        button(w.get(), "CmdDel")->click();
        // The question ends with the name of the shown row, here 甲, and not with its key.
        QCOMPARE(msg::script::shown().last().text, kind.deleteQuestion + QStringLiteral("甲 ”吗？"));
        QCOMPARE(msg::script::shown().last().caption, kind.deleteTitle);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kind.table).toInt(), 1);
        msg::script::answer(msg::Answer::Yes);
        button(w.get(), "CmdDel")->click();
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kind.table).toInt(), 0);
        // Deleting the last row brings the buttons back to the state of an empty register.
        QVERIFY(!button(w.get(), "CmdModfiy")->isEnabled() && !button(w.get(), "CmdDel")->isEnabled());
        QCOMPARE(countLine(w.get()), QStringLiteral("库中共有 0") + kind.countNoun);
    }

    void movingAwayFromAnEditedRowAsks_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("yes stores") << true;
        QTest::newRow("no discards") << false;
    }
    void movingAwayFromAnEditedRowAsks()
    {
        QFETCH(bool, store);
        TestHome home;
        addRow(home.db(), masterdata::customers(), QStringLiteral("Kh0001"), QStringLiteral("甲"));
        addRow(home.db(), masterdata::customers(), QStringLiteral("Kh0002"), QStringLiteral("乙"));
        FrmKH w(home.session());
        // In a register with rows this button begins the change; without it the boxes are not in
        // editing.
        button(&w, "CmdModfiy")->click();
        box(&w, 1)->setText(QStringLiteral("0571-1234"));
        // Has to wait in the queue before moveNext, which puts the question during the move.
        msg::script::answer(store ? msg::Answer::Yes : msg::Answer::No);
        w.findChild<RecordSource*>(QStringLiteral("Adodc1"))->moveNext();
        // A list with exactly one text also proves that the question is not asked twice for one
        // move.
        QCOMPARE(msg::script::texts(), QStringList{PartyRegister::LeaveQuestion});
        // The second customer is shown after either answer, so No drops the change but not the
        // move.
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("Kh0002"));
        // addRow set no 电话, so after No the column is still empty and reads as an empty text.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 电话 FROM petkh WHERE 客户编号 = 'Kh0001'")).toString(),
                 store ? QStringLiteral("0571-1234") : QString());
    }
};

QTEST_MAIN(TestPartyRegister)
#include "tst_partyregister.moc"
