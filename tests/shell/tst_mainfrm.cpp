// The main window after a login: every menu item and shortcut button opens
// its window once through the registry, rights switch items off, the user's
// shortcut buttons, the administrator check, the outside rules program, the
// background panel with lock, and the hidden navigation tree.
#include <QtTest>
#include <QPointer>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include "core/Clock.h"
#include "shell/FrmBk.h"
#include "shell/MainFrm.h"
#include "shell/Startup.h"
#include "datacontrols/MessageBox.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "schema/Rights.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {

// Gives the same value to every rights code. Tests start from 1 or 0 and then insert a single code
// over it, so that what they see is due to that code.
QVariantMap allRights(int value)
{
    QVariantMap m;
    for (const QString& c : schema::allRightsCodes())
        m.insert(c, value);
    return m;
}

// A window that counts its closing steps and may refuse to close.
class ClosingProbe : public QWidget {
public:
    // Static, because it is read when the windows are already gone. It adds up over all probes and
    // tests, so a test that reads it sets it to 0 first.
    static inline int closed = 0;
    bool refuse = false;

protected:
    // An ignored event makes close() return false and leaves the window open. Only an accepted
    // close counts, so refused attempts do not raise the number.
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) {
            e->ignore();
            return;
        }
        ++closed;
        e->accept();
    }
};

// Items and shown buttons that are switched off (a hidden action never counts as enabled).
QStringList disabledItems(const MainFrm* main)
{
    // Reads the menu by its table and the toolbar by button number. A button the user did not
    // choose is left out, so a test that expects a button here must log in with that button
    // chosen.
    QStringList out;
    for (const mainmenu::Menu& m : mainmenu::menus())
        for (const mainmenu::MenuItem& i : m.items)
            if (i.shown && !main->menuAction(i.name)->isEnabled())
                out << i.name;
    for (int b = 1; b <= 23; ++b)
        if (main->toolButton(b)->isVisible() && !main->toolButton(b)->isEnabled())
            out << QStringLiteral("button%1").arg(b);
    // Sorted by character code, so capitals come before small letters: "PetRk" stands before
    // "button4". Expected lists have to be written in that order.
    out.sort();
    return out;
}

// Goes through the user's buttons in rising order, so the result can be compared directly with a
// rising list of button numbers.
QList<int> visibleButtons(const MainFrm* main)
{
    QList<int> out;
    for (int b = mainmenu::FirstUserButton; b <= mainmenu::LastUserButton; ++b)
        if (main->toolButton(b)->isVisible())
            out << b;
    return out;
}

}  // namespace

// One test home serves the whole class, so rows written by one test are still there in the next;
// logIn therefore makes fresh user names. Windows and messages do not carry over: init registers
// plain widgets for the registry's targets before each test or data row, and cleanup closes what
// is open and drops the recorded messages. A test with its own window replaces a factory before it
// opens that target.
class TestMainFrm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Never set back, since the users stay in the shared database. It serves for the names made in
    // logIn and in userToolsShowsTheChosenButtons.
    int users = 0;

    // Adds a user with these rights (and, unless a name is given, every
    // shortcut button chosen) and logs in as that user.
    MainFrm* logIn(const QVariantMap& rights, const QString& name = {}, const QString& login = {})
    {
        // The first default user gets the login name u1 and the display name 用户u1. Rights go with
        // the login name and shortcut buttons with the display name, so both have to be new.
        const QString l = login.isEmpty() ? QStringLiteral("u%1").arg(++users) : login;
        const QString n = name.isEmpty() ? QStringLiteral("用户%1").arg(l) : name;
        home->addUser(l, n, QStringLiteral("pw"), rights);
        // A test that gives a name sets up the toolbar row itself, or leaves it out on purpose.
        // Without a name every button is chosen, so that disabledItems can see them.
        if (name.isEmpty()) {
            QList<int> all;
            for (int b = mainmenu::FirstUserButton; b <= mainmenu::LastUserButton; ++b)
                all << b;
            chooseButtons(n, all);
        }
        // Comes last, since the main window applies the toolbar row while it loads. A row written
        // later shows only after UserTools().
        return startup::showMain(home->session(l, n));
    }
    // The login context from now on acts for that login name.
    static void actAs(const QString& login)
    {
        // Changes the name in the session alone. The main window keeps what it set up at login, so
        // this reaches only the checks that read the session when a command runs.
        Session s = windows().session();
        s.user.CurLoginName = login;
        windows().setSession(s);
    }
    // Writes a toolbar row in which flag index i belongs to button i + 4: index 0 is button 4 and
    // index 19 is button 23. An empty list still writes a row, with all flags 0, which is a
    // different case from having no row.
    void chooseButtons(const QString& user, const QList<int>& shown)
    {
        QVariantMap row{{QStringLiteral("使用者"), user}};
        const QStringList& flags = schema::toolbarFlagColumns();
        for (int i = 0; i < flags.size(); ++i)
            row.insert(flags[i], shown.contains(i + 4) ? 1 : 0);
        home->db().insert(QStringLiteral("自定义工具栏"), row);
    }

    // Every window the shell knows opens as a plain stand-in with its caption:
    // the main window's routing is tested without the subsystems' windows.
    static void registerStandIns()
    {
        // Drops the factories a former test put in, then gives each known target a new one. Adding
        // a factory leaves the recorded caption and placement alone, so the routing under test
        // stays the registry's own.
        windows().reset();
        for (const QString& t : windows().targets()) {
            const QString caption = windows().entry(t)->caption;
            // Captured by value, because the factory runs long after this loop has ended. The
            // object name is the target's name, which lets tests recognise the window among all
            // widgets.
            windows().add(t, [t, caption] {
                auto* w = new QWidget;
                w->setObjectName(t);
                w->setWindowTitle(caption);
                return w;
            });
        }
    }

private slots:
    void initTestCase() { home = std::make_unique<TestHome>(); }
    void cleanupTestCase() { home.reset(); }
    // Runs before every data row as well, so a factory replaced in one test cannot reach the next.
    void init() { registerStandIns(); }
    // The windows go first, so that a message shown while they close is dropped too and the next
    // test starts with none.
    void cleanup()
    {
        testing::closeAllWindows();
        msg::script::clear();
    }

    // The two flags describe three cases: outside is a window of its own without a parent, modal
    // is a dialog, and both false is a window in the workspace. Two items may share a target, as
    // About and helpp do.
    void menuItemOpensItsWindowOnce_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("modal");
        const auto row = [](const char* item, const char* target, bool outside, bool modal) {
            QTest::newRow(item) << QString::fromUtf8(item) << QString::fromUtf8(target) << outside << modal;
        };
        row("sysmm", "FrmModifyPS", false, true);
        row("PetDataSet", "FrmDatabaseSet", false, true);
        row("PetBak", "FrmBack", false, true);
        row("sysqx", "FrmUse", false, true);
        row("SysUser", "FrmYhgl", false, false);
        row("PetRk", "FrmInsert", false, false);
        row("PetHh", "FrmHh", false, false);
        row("PetZxdj", "FrmZxdj", false, false);
        row("Khzl", "FrmKH", false, false);
        row("Cjzl", "FrmGys", false, false);
        row("PetScd", "FrmScd", false, false);
        row("PetCK", "FrmCK", false, false);
        row("PetWorkZz", "FrmSczz", false, false);
        row("PetKd", "FrmKd", false, false);
        row("PetKc", "FrmKc", false, false);
        row("WorkGh", "FrmGh", false, false);
        row("LtdCg", "FrmCg", false, false);
        row("Khdd", "FrmDd", false, false);
        row("PetWt", "FrmWt", false, false);
        row("PetHzd", "FrmHzd", false, false);
        row("PetChd", "FrmFhd", false, true);
        row("PetFindBjd", "FrmFindBjd", false, false);
        row("FindFhd", "FrmFindFhd", false, false);
        row("CKkc", "FrmSskc", false, false);
        row("Petworker", "FrmWorker", false, false);
        row("workertime", "FrmWorkertime", false, false);
        row("WorkerCount", "FrmWorkerCount", false, false);
        row("PetYsyf", "FrmYsYf", true, false);
        row("WorkGz", "Frmdc", true, false);
        row("PetCount", "FrmRtj", false, false);
        row("Find_Work", "FrmFind_work", false, false);
        row("MnuTool", "FrmSetTool", false, true);
        row("About", "frmAbout", false, true);
        row("helpp", "frmAbout", false, true);
    }
    // Triggers the item twice. The first time settles which window opens and how it is placed, the
    // second must find the same window again instead of making another.
    void menuItemOpensItsWindowOnce()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(bool, outside);
        QFETCH(bool, modal);
        MainFrm* main = logIn(allRights(1));
        main->menuAction(item)->trigger();
        QWidget* w = windows().find(target);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), windows().entry(target)->caption);
        QCOMPARE(w->isModal(), modal);
        const bool inMdi = qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        // A window in the workspace is wrapped in a QMdiSubWindow, so its parent tells the
        // placement. Outside and modal windows must not have that wrapper.
        QCOMPARE(inMdi, !outside && !modal);
        if (outside)
            QVERIFY(w->isWindow() && !w->parentWidget());
        main->menuAction(item)->trigger();
        QCOMPARE(windows().find(target), w);
        // find() gives back one window and would not show a duplicate. Counting the visible
        // widgets with the target's object name does.
        int count = 0;
        for (QWidget* any : QApplication::allWidgets())
            count += any->objectName() == target && !any->isHidden();
        QCOMPARE(count, 1);
        QVERIFY(msg::script::shown().isEmpty());
    }

    void shortcutButtonOpensModeless_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("target");
        // Index i stands for button i + 4, so FrmDd at index 6 is button 10. The empty place at
        // index 5 is button 9, which opens no window; it has to stay in the array, or the buttons
        // after it would shift by one.
        const char* targets[] = {"FrmInsert", "FrmHh",  "FrmZxdj", "FrmWorker", "FrmGh",     nullptr, "FrmDd",
                                 "FrmWt",     "FrmScd", "FrmHzd",  "FrmKH",     "FrmFindKh", "FrmGys", "FrmFindGys",
                                 "FrmCK",     "FrmCg",  "FrmSczz", "FrmKd",     "FrmWorkertime", "FrmWorkerCount"};
        for (int i = 0; i < 20; ++i)
            if (targets[i])
                QTest::newRow(targets[i]) << i + 4 << QString::fromUtf8(targets[i]);
    }
    // A shortcut button opens its window in the workspace and not as a dialog, whichever target it
    // has.
    void shortcutButtonOpensModeless()
    {
        QFETCH(int, button);
        QFETCH(QString, target);
        MainFrm* main = logIn(allRights(1));
        main->toolButton(button)->trigger();
        QWidget* w = windows().find(target);
        QVERIFY(w);
        QVERIFY(!w->isModal());
        QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    }

    // The order window is opened from the menu and chosen again by button 10, so both ways must
    // lead to one window.
    void secondChoiceBringsTheOpenWindowToFront()
    {
        MainFrm* main = logIn(allRights(1));
        main->menuAction(QStringLiteral("Khdd"))->trigger();
        QWidget* order = windows().find(QStringLiteral("FrmDd"));
        main->menuAction(QStringLiteral("PetHh"))->trigger();
        // The packaging window has to be in front first, otherwise the last check would hold
        // without anything being raised.
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget(), windows().find(QStringLiteral("FrmHh")));
        main->toolButton(10)->trigger();
        QCOMPARE(windows().find(QStringLiteral("FrmDd")), order);
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget(), order);
    }

    // An empty answer means that the command does nothing at all, not even show a message. The
    // other items answer with the text given here.
    void itemsWithoutWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("answer");
        QTest::newRow("工具发放记录") << "PetGj" << "尚待开发！";
        QTest::newRow("现金日记帐") << "PetJz" << "尚待开发！";
        QTest::newRow("显示/隐藏浮动面板") << "Petcalculator" << "尚待开发！";
        QTest::newRow("报价单") << "PetBjd" << "尚待开发,敬请关注！";
        QTest::newRow("数据清空") << "clrsj" << "";
        QTest::newRow("公司信息输入") << "StsLtd" << "";
        QTest::newRow("订货单查询") << "FindDhd" << "";
    }
    void itemsWithoutWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, answer);
        MainFrm* main = logIn(allRights(1));
        main->menuAction(item)->trigger();
        // Holds for both kinds of item: neither a message nor silence may come with a window.
        QVERIFY(windows().openWindows().isEmpty());
        if (answer.isEmpty()) {
            QVERIFY(msg::script::shown().isEmpty());
        } else {
            QCOMPARE(msg::script::texts(), QStringList{answer});
            QCOMPARE(msg::script::shown().first().icon, msg::Icon::None);
        }
    }

    // Hidden commands are checked by their visibility and, for the left panel, by a key press that
    // must have no effect.
    void hiddenCommandsCannotBeReached()
    {
        MainFrm* main = logIn(allRights(1));
        for (const char* name : {"FindKh", "FindCj", "MmuTree"})
            QVERIFY2(!main->menuAction(QString::fromUtf8(name))->isVisible(), name);
        QVERIFY(!main->toolButton(2)->isVisible());
        QVERIFY(main->toolButton(1)->isSeparator() && main->toolButton(3)->isSeparator());
        QCOMPARE(main->menuAction(QStringLiteral("PetBak"))->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(main->menuAction(QStringLiteral("helpp"))->shortcut(), QKeySequence(Qt::Key_F1));
        // Key presses reach the shortcuts only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QTest::keyClick(main, Qt::Key_F9);
        QVERIFY(main->leftPanel()->isHidden());
        // F11 is pressed in the same way as F9 and does open its window. This shows that keys
        // arrive, so the panel stayed hidden for another reason than a lost key press.
        QTest::keyClick(main, Qt::Key_F11);
        QVERIFY(windows().find(QStringLiteral("FrmBack")));
    }

    // The lists name what a single code switches off when the others are 1. They follow the
    // sorting of disabledItems, capitals first. Codes with an empty list change nothing that is
    // shown in the menu or on the toolbar.
    void rightsSwitchItemsOff_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("off");
        QTest::newRow("A1 0") << "A1" << QVariant(0) << QStringList{"PetRk", "button4"};
        // F2 takes away the working-time item together with its button: FrmWorkertime is index 18
        // of the shortcut targets, so button 22.
        QTest::newRow("F2 0 keeps 生产总账") << "F2" << QVariant(0) << QStringList{"button22", "workertime"};
        QTest::newRow("S1 0 has no button") << "S1" << QVariant(0) << QStringList{"clrsj"};
        // Button 9 opens no window, yet it follows the right of its menu item PetGj.
        QTest::newRow("B7 0") << "B7" << QVariant(0) << QStringList{"PetGj", "button9"};
        // An integer QVariant without a value goes into the row as NULL. An empty right leaves the
        // item on; 0 is what switches it off.
        QTest::newRow("D1 empty") << "D1" << QVariant(QMetaType(QMetaType::Int)) << QStringList{};
        QTest::newRow("D1 1") << "D1" << QVariant(1) << QStringList{};
        QTest::newRow("D4 0") << "D4" << QVariant(0) << QStringList{};
        QTest::newRow("D5 0") << "D5" << QVariant(0) << QStringList{};
        QTest::newRow("E1 0") << "E1" << QVariant(0) << QStringList{};
    }
    // Logs in without a name, so that all shortcut buttons are chosen and a switched-off one
    // appears in the result.
    void rightsSwitchItemsOff()
    {
        QFETCH(QString, code);
        QFETCH(QVariant, value);
        QFETCH(QStringList, off);
        QVariantMap rights = allRights(1);
        rights.insert(code, value);
        const MainFrm* main = logIn(rights);
        QCOMPARE(disabledItems(main), off);
    }

    // The rights are applied to a button even while it is hidden. Choosing it later makes it
    // visible but must not make it usable.
    void disabledButtonStaysDisabledWhenShownLater()
    {
        QVariantMap rights = allRights(1);
        rights.insert(QStringLiteral("A1"), 0);
        MainFrm* main = logIn(rights, QStringLiteral("李四"));
        // No toolbar row exists for this user yet, so neither button shows after the login.
        QVERIFY(!main->toolButton(4)->isVisible());
        chooseButtons(QStringLiteral("李四"), {4, 5});
        // What the shortcut-button settings do on confirmation.
        main->UserTools();
        MainFrm::setToolbar2Visible(true);
        QCOMPARE(visibleButtons(main), (QList<int>{4, 5}));
        QVERIFY(!main->toolButton(4)->isEnabled());
        QVERIFY(main->toolButton(5)->isEnabled());
        // trigger() on a disabled action does nothing, which is what keeps the window from
        // opening.
        main->toolButton(4)->trigger();
        QVERIFY(windows().openWindows().isEmpty());
    }

    // The first user's row grants everything. Were the rights looked up by display name, that row
    // could be taken and nothing would be switched off; the login name same2 leads to the right
    // one.
    void rightsRowIsTheLoggedInUsersRow()
    {
        // Two users share a display name; the second logs in.
        QVariantMap first = allRights(1);
        home->addUser(QStringLiteral("same1"), QStringLiteral("同名"), QStringLiteral("pw"), first);
        QVariantMap second = allRights(1);
        second.insert(QStringLiteral("A1"), 0);
        // The toolbar row goes by the display name, so it serves both users. Button 4 must be
        // chosen to appear among the disabled ones.
        chooseButtons(QStringLiteral("同名"), {4});
        MainFrm* main = logIn(second, QStringLiteral("同名"), QStringLiteral("same2"));
        QCOMPARE(disabledItems(main), (QStringList{"PetRk", "button4"}));
    }

    void missingRowsSwitchNothingAndShowNoButtons()
    {
        // Goes past logIn, which would add the user. This session belongs to nobody in the tables,
        // so neither a rights row nor a toolbar row is found.
        MainFrm* main = MainFrm::showMain(home->session(QStringLiteral("nobody"), QStringLiteral("无此人")));
        // Missing rights act like empty ones and switch nothing off, while a missing toolbar row
        // shows no button. Neither case is reported to the user.
        QVERIFY(disabledItems(main).isEmpty());
        QVERIFY(visibleButtons(main).isEmpty());
        QVERIFY(msg::script::shown().isEmpty());
    }

    // Flag n belongs to button n + 3, so the first and the last row fix both ends of the range. No
    // row and a row of zeros must look the same.
    void userToolsShowsTheChosenButtons_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<bool>("hasRow");
        QTest::newRow("flag 1 shows button 4") << QList<int>{4} << true;
        QTest::newRow("flag 20 shows button 23") << QList<int>{23} << true;
        QList<int> all;
        for (int b = 4; b <= 23; ++b)
            all << b;
        QTest::newRow("all flags") << all << true;
        QTest::newRow("all flags 0") << QList<int>{} << true;
        QTest::newRow("no row") << QList<int>{} << false;
    }
    void userToolsShowsTheChosenButtons()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(bool, hasRow);
        // The name is passed on to logIn, which then writes no toolbar row of its own; the row
        // made here is the only one for this user.
        const QString name = QStringLiteral("工具%1").arg(++users);
        if (hasRow)
            chooseButtons(name, chosen);
        const MainFrm* main = logIn(allRights(1), name);
        QCOMPARE(visibleButtons(main), chosen);
    }

    // An empty flag counts as 0 and hides its button. This is the opposite of an empty right,
    // which leaves its item on.
    void emptyToolbarFlagHidesItsButton()
    {
        const QString name = QStringLiteral("空标志");
        chooseButtons(name, {4, 5});
        // This column is the flag of button 4, so of the two chosen buttons only 5 remains.
        home->db().exec(QStringLiteral("UPDATE 自定义工具栏 SET 产品资料录入 = NULL WHERE 使用者 = ?"), {name});
        QCOMPARE(visibleButtons(logIn(allRights(1), name)), QList<int>{5});
    }

    // Blanks around the login name are ignored, but letter case is not: "  admin " passes and
    // "Admin" does not.
    void administratorCheck_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("passes");
        QTest::newRow("administrator") << "admin" << true;
        QTest::newRow("blanks around") << "  admin " << true;
        QTest::newRow("other letter case") << "Admin" << false;
        QTest::newRow("someone else") << "clerk" << false;
    }
    // All rights are 0, and the administrator still gets in: this command goes by the login name
    // in the session and not by the rights row.
    void administratorCheck()
    {
        QFETCH(QString, login);
        QFETCH(bool, passes);
        MainFrm* main = logIn(allRights(0));
        actAs(login);
        main->menuAction(QStringLiteral("Data_err"))->trigger();
        QWidget* repair = windows().find(QStringLiteral("FrmErr"));
        QCOMPARE(repair != nullptr, passes);
        if (passes) {
            // The repair window opens outside the workspace, with no parent.
            QVERIFY(repair->isWindow() && !repair->parentWidget());
            QVERIFY(msg::script::shown().isEmpty());
        } else {
            QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("您的权限不够，请联系系统管理员！")});
            QCOMPARE(msg::script::shown().first().icon, msg::Icon::Exclamation);
        }
    }

    // Runs the command twice, first without the program in the home folder and then with it. The
    // first time must end in one message that names it, with the main window still there.
    void companyRulesProgram()
    {
        MainFrm* main = logIn(allRights(1));
        main->menuAction(QStringLiteral("MnuLtdZd"))->trigger();
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().contains(QStringLiteral("eDiary")));
        QVERIFY(MainFrm::instance());

        msg::script::clear();
        QDir(home->dir()).mkpath(QStringLiteral("eDiary"));
        const QString program = home->path(QStringLiteral("eDiary/eDiary.exe"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes the number of its arguments to a relative path. The file therefore appears beside
        // the program only if the process was started with that folder as its working directory.
        f.write("#!/bin/sh\necho \"$#\" > started\n");
        f.close();
        // The system refuses to start a file without the execute permission, so writing it is not
        // enough.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        main->menuAction(QStringLiteral("MnuLtdZd"))->trigger();
        QVERIFY(msg::script::shown().isEmpty());
        // Started in its own folder, with no arguments.
        QFile started(home->path(QStringLiteral("eDiary/started")));
        // The program runs beside the test, so its file has to be waited for. The shell creates
        // the file before it writes into it, hence the check for a size above 0.
        QTRY_VERIFY(started.exists() && started.size() > 0);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll().trimmed(), QByteArray("0"));
    }

    void programIconIsOurs()
    {
        cc::installProgramIcon();
        // Without this check the comparison below could pass with no icon at all, since two empty
        // icons have the same key.
        QVERIFY(!QGuiApplication::windowIcon().pixmap(32).isNull());
        // Equal cache keys mean the same icon and not merely one that looks alike.
        QCOMPARE(logIn(allRights(1))->windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    }

    // Checks the four panels after login, then that a write to one leaves the others alone, and
    // last that writing without a main window is harmless.
    void statusBarAtLoad()
    {
        // Set before the login, because the day panel is filled when the window loads. One minute
        // before midnight lets the next step cross into another day.
        cc::clock::set(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
        MainFrm* main = logIn(allRights(1), QStringLiteral("王五"));
        QCOMPARE(main->statusText(1), QStringLiteral("澄川ERP管理"));
        QCOMPARE(main->statusText(2), QStringLiteral("王五"));
        QCOMPARE(main->statusText(3), QStringLiteral("欢迎使用澄川软件！"));
        const QString day = main->statusText(4);
        // Month and day are written without leading zeros.
        QCOMPARE(day, QStringLiteral("今天是：2024-3-5"));
        // Past midnight the panel keeps the day of the login.
        cc::clock::set(QDateTime(QDate(2024, 3, 6), QTime(0, 1)));
        SetStatusText(QStringLiteral("提示"), 3);
        QCOMPARE(main->statusText(3), QStringLiteral("提示"));
        // Writing to panel 3 must not work out panel 4 again, though the clock now gives 6 March.
        QCOMPARE(main->statusText(4), day);
        cc::clock::set({});
        main->close();
        // A window deleted on close is removed by a posted event. No event loop runs here, so the
        // event is delivered by hand before the instance is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!MainFrm::instance());
        SetStatusText(QStringLiteral("无主窗口"), 3);  // nothing to write into, nothing happens
    }

    // A window's hint in panel 3 lasts while the window is open.
    void statusHintGoesWithItsWindow_data()
    {
        // With true the window is destroyed by its close, with false it is merely hidden and can
        // be shown again. The hint has to go in both cases.
        QTest::addColumn<bool>("deleted");
        QTest::newRow("closed and deleted") << true;
        QTest::newRow("closed and kept") << false;
    }
    // Panel 3 holds one hint at a time together with the window it belongs to. A closing window
    // may take back its own hint only, so later texts survive the close of an earlier window.
    void statusHintGoesWithItsWindow()
    {
        QFETCH(bool, deleted);
        MainFrm* main = logIn(allRights(1));
        const QString welcome = QStringLiteral("欢迎使用澄川软件！");
        auto* first = new QWidget;
        auto* second = new QWidget;
        for (QWidget* w : {first, second}) {
            w->setAttribute(Qt::WA_DeleteOnClose, deleted);
            w->show();
        }
        SetStatusHint(first, QStringLiteral("甲的提示"));
        SetStatusHint(second, QStringLiteral("乙的提示"));
        // The first window's hint was replaced: its close leaves the second's.
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main->statusText(3), QStringLiteral("乙的提示"));
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The panel returns to the welcome text and not to the first window's hint, whose window
        // is closed by now.
        QCOMPARE(main->statusText(3), welcome);
        if (!deleted) {
            // Shown again, its next hint goes at its next close as well.
            second->show();
            SetStatusHint(second, QStringLiteral("乙的提示"));
            second->close();
            QCOMPARE(main->statusText(3), welcome);
            // These two were kept after their close, so the test has to delete them.
            delete first;
            delete second;
        }
        // A text written into the panel without a window stays when a window closes.
        auto* third = new QWidget;
        third->show();
        SetStatusHint(third, QStringLiteral("丙的提示"));
        // This text takes the place of the hint and belongs to no window, so the end of the third
        // window must not clear it.
        SetStatusText(QStringLiteral("提示"), 3);
        delete third;
        QCOMPARE(main->statusText(3), QStringLiteral("提示"));
    }

    // The background panel fills the workspace, with the toolbar and without.
    void toolbarViewCommandKeepsBackgroundPanelFilling()
    {
        MainFrm* main = logIn(allRights(1));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // The panel sits in a QMdiSubWindow, and it is this frame whose geometry must match the
        // workspace.
        QWidget* bk = main->backgroundPanel()->parentWidget();
        QCOMPARE(bk->geometry(), main->mdiArea()->viewport()->rect());
        // The height with the toolbar shown, kept to tell that the panel grows without it and
        // comes back to exactly this value.
        const int h = bk->height();
        main->menuAction(QStringLiteral("MnuTools"))->trigger();
        QVERIFY(!MainFrm::toolbar2Visible());
        // The layout is worked out again when events are handled, so the new height is waited for.
        // Once it is there, the geometry can be compared directly.
        QTRY_VERIFY(bk->height() > h);
        QCOMPARE(bk->geometry(), main->mdiArea()->viewport()->rect());
        main->menuAction(QStringLiteral("MnuTools"))->trigger();
        QVERIFY(MainFrm::toolbar2Visible());
        QTRY_COMPARE(bk->height(), h);
        // What the windows that hide the toolbar while open do.
        MainFrm::setToolbar2Visible(false);
        QVERIFY(main->toolbar2()->isHidden());
        MainFrm::toggleToolbar2();
        QVERIFY(MainFrm::toolbar2Visible());
    }

    // The registry hides the shortcut toolbar while a window that has its own
    // toolbar is open, and shows it again when the window is gone.
    void shortcutToolbarHiddenWhileFlaggedWindowIsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("hides");
        QTest::newRow("packaging") << "PetHh" << "FrmHh" << true;
        QTest::newRow("purchase") << "LtdCg" << "FrmCg" << true;
        QTest::newRow("customer order") << "Khdd" << "FrmDd" << true;
        QTest::newRow("products keep it") << "PetRk" << "FrmInsert" << false;
    }
    // Opens the window, chooses it again and closes it, looking at the toolbar after each step.
    void shortcutToolbarHiddenWhileFlaggedWindowIsOpen()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(bool, hides);
        MainFrm* main = logIn(allRights(1));
        main->menuAction(item)->trigger();
        // A QPointer turns null when its widget is destroyed, so the check after the close can
        // tell that the window is really gone.
        QPointer<QWidget> w = windows().find(target);
        QVERIFY(w);
        QCOMPARE(MainFrm::toolbar2Visible(), !hides);
        // Brought to the front again: still hidden.
        main->menuAction(item)->trigger();
        // The second choice must not count as a second hiding: the single close below has to be
        // enough to bring the toolbar back.
        QCOMPARE(MainFrm::toolbar2Visible(), !hides);
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(MainFrm::toolbar2Visible());
    }

    // The toolbar comes back with the end of the window and not with the attempt to close it. The
    // refused close must leave it hidden, the accepted one must show it.
    void shortcutToolbarStaysHiddenWhileTheWindowRefusesToClose()
    {
        // Replaces the plain widget for a target that hides the toolbar; the flag belongs to the
        // target's entry and so holds for this factory too.
        windows().add(QStringLiteral("FrmHh"), [] {
            auto* probe = new ClosingProbe;
            probe->refuse = true;
            return probe;
        });
        MainFrm* main = logIn(allRights(1));
        main->menuAction(QStringLiteral("PetHh"))->trigger();
        // ClosingProbe has no Q_OBJECT, so qobject_cast cannot be used. The plain cast holds
        // because the factory above makes exactly this type.
        auto* probe = static_cast<ClosingProbe*>(windows().find(QStringLiteral("FrmHh")));
        QVERIFY(probe);
        QVERIFY(!probe->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!MainFrm::toolbar2Visible());
        probe->refuse = false;
        QVERIFY(probe->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(MainFrm::toolbar2Visible());
    }

    // Whoever opens a window (here another window, asking the registry by
    // name), the answer is the menu's: 0 refuses, empty or 1 grants.
    void windowOpenedByNameAnswersAsTheMenu_data()
    {
        // Pairs a target with its menu item and the code both depend on. An empty code stands for
        // a window that needs no right.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("products 0") << "FrmInsert" << "PetRk" << "A1" << QVariant(0);
        QTest::newRow("products empty") << "FrmInsert" << "PetRk" << "A1" << QVariant(QMetaType(QMetaType::Int));
        QTest::newRow("products 1") << "FrmInsert" << "PetRk" << "A1" << QVariant(1);
        QTest::newRow("wages 0, outside window") << "Frmdc" << "WorkGz" << "G4" << QVariant(0);
        QTest::newRow("cartons need no right") << "FrmZxdj" << "PetZxdj" << "" << QVariant();
    }
    // Takes the enabled state of the menu item as the answer and holds mayOpen, open, find and the
    // message against it.
    void windowOpenedByNameAnswersAsTheMenu()
    {
        QFETCH(QString, target);
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QVariant, value);
        // The other rights are 0, so only the code of the row can grant the window. The cartons
        // window must open even so.
        QVariantMap rights = allRights(0);
        if (!code.isEmpty())
            rights.insert(code, value);
        MainFrm* main = logIn(rights);
        const bool menuAllows = main->menuAction(item)->isEnabled();
        QCOMPARE(windows().mayOpen(target), menuAllows);
        QWidget* w = windows().open(target);
        QCOMPARE(w != nullptr, menuAllows);
        QCOMPARE(windows().find(target) != nullptr, menuAllows);
        // Exactly one message comes from the two calls: mayOpen answers silently, and open tells
        // the user.
        QCOMPARE(msg::script::texts(),
                 menuAllows ? QStringList() : QStringList{QStringLiteral("您的权限不够，请联系系统管理员！")});
        if (!menuAllows)
            QCOMPARE(msg::script::shown().first().icon, msg::Icon::Exclamation);
        // Ties the shared answer to the rule, so that menu and registry cannot agree on a wrong
        // one. The row without a code has an invalid value, which counts as null and therefore as
        // granted.
        QCOMPARE(menuAllows, value.isNull() || value.toInt() != 0);
    }

    // The panel is a window of the workspace like the others and could cover them. A click on it
    // puts it back to the bottom and gives the window above it the focus.
    void backgroundPanelClickSendsItBehind()
    {
        MainFrm* main = logIn(allRights(1));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->menuAction(QStringLiteral("PetZxdj"))->trigger();
        QMdiSubWindow* cartons = qobject_cast<QMdiSubWindow*>(windows().find(QStringLiteral("FrmZxdj"))->parentWidget());
        FrmBk* bk = main->backgroundPanel();
        auto* bkWindow = qobject_cast<QMdiSubWindow*>(bk->parentWidget());
        // Activating and raising the panel makes the state that the click has to undo.
        main->mdiArea()->setActiveSubWindow(bkWindow);
        bkWindow->raise();
        // In stacking order the last entry is the topmost window.
        QCOMPARE(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), bkWindow);
        QTest::mouseClick(bk, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), cartons);
        QCOMPARE(main->mdiArea()->activeSubWindow(), cartons);
    }

    void aboutFromBackgroundPanel()
    {
        MainFrm* main = logIn(allRights(1));
        main->backgroundPanel()->findChild<QPushButton*>(QStringLiteral("CmdAbout"))->click();
        QWidget* about = windows().find(QStringLiteral("frmAbout"));
        // The click returns while the dialog is still open, so it is modal without holding up its
        // caller.
        QVERIFY(about && about->isModal());
    }

    // The order window lives in the workspace and goes down with the main window. The FrmYsYf
    // window has no parent and outlives it.
    void closingMainWindowLeavesOutsideWindowsOpen()
    {
        MainFrm* main = logIn(allRights(1));
        main->menuAction(QStringLiteral("Khdd"))->trigger();
        main->menuAction(QStringLiteral("PetYsyf"))->trigger();
        QVERIFY(main->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windows().find(QStringLiteral("FrmDd")));
        QVERIFY(windows().find(QStringLiteral("FrmYsYf")));
    }

    // Walks through a whole lock: close the windows, drop the session, show the login, and log in
    // as somebody else. The second user differs in rights and buttons, so nothing left from the
    // first could pass unnoticed.
    void lockClosesEveryWindowAndLogsInAfresh()
    {
        ClosingProbe::closed = 0;
        // One probe opens outside and the other in the workspace, so both kinds of window are seen
        // to run their closing steps.
        windows().add(QStringLiteral("FrmYsYf"), [] { return new ClosingProbe; });
        windows().add(QStringLiteral("FrmDd"), [] { return new ClosingProbe; });
        MainFrm* main = logIn(allRights(1), QStringLiteral("前用户"));
        for (const char* item : {"Khdd", "PetYsyf", "WorkGz", "sysmm"})
            main->menuAction(QString::fromUtf8(item))->trigger();
        // The repair window opens for the administrator only, so the session takes that name for
        // this one command.
        actAs(QStringLiteral("admin"));
        main->menuAction(QStringLiteral("Data_err"))->trigger();
        // Four windows from the menu and the repair window: the mix covers workspace, outside and
        // modal windows.
        QCOMPARE(windows().openWindows().size(), 5);

        // D1 set to 0 will switch off Khdd and button 10 for the next user, which tells the two
        // sets of rights apart after the new login.
        QVariantMap rights = allRights(1);
        rights.insert(QStringLiteral("D1"), 0);
        home->addUser(QStringLiteral("next"), QStringLiteral("后用户"), QStringLiteral("pw2"), rights);
        chooseButtons(QStringLiteral("后用户"), {10, 12});

        QPointer<MainFrm> before(main);
        main->backgroundPanel()->findChild<QPushButton*>(QStringLiteral("CmdLockSYS"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!before);  // the locked main window is gone (its address may be reused)
        QCOMPARE(ClosingProbe::closed, 2);  // both probes ran their closing steps
        QVERIFY(windows().openWindows().isEmpty());
        QVERIFY(!MainFrm::instance());
        // The lock empties the session, so a check made before the next login finds no user.
        QVERIFY(windows().session().user.CurLoginName.isEmpty());
        auto* login = testing::openWindow<frmLogin>();
        QVERIFY(login);

        login->findChild<QComboBox*>(QStringLiteral("DCName"))->setEditText(QStringLiteral("next"));
        login->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("pw2"));
        // The login runs to its end within the click, so the new main window can be asked for at
        // once.
        login->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
        MainFrm* again = MainFrm::instance();
        QVERIFY(again);
        QCOMPARE(again->statusText(2), QStringLiteral("后用户"));
        // Button 12 is chosen as well but keeps its right, so it shows and is not listed here.
        QCOMPARE(disabledItems(again), (QStringList{"Khdd", "button10"}));
        QCOMPARE(visibleButtons(again), (QList<int>{10, 12}));
    }

    // Qt by default ends the program when its last window closes. A lock closes the main window
    // before the user is back, so the program must be kept from ending there.
    void lockKeepsTheProgramRunningForTheLogin()
    {
        MainFrm* main = logIn(allRights(1));
        QVERIFY(testing::programGoesOnAfter([main] { main->lockSystem(); }));
        QVERIFY(testing::openWindow<frmLogin>());
    }

    // One refusal stops the lock: the main window stays, and no login appears beside it.
    void lockStopsWhenAWindowRefusesToClose()
    {
        windows().add(QStringLiteral("Frmdc"), [] {
            auto* p = new ClosingProbe;
            p->refuse = true;
            return p;
        });
        MainFrm* main = logIn(allRights(1));
        main->menuAction(QStringLiteral("WorkGz"))->trigger();
        main->menuAction(QStringLiteral("Khdd"))->trigger();
        QVERIFY(!main->lockSystem());
        QCOMPARE(MainFrm::instance(), main);
        QVERIFY(!testing::openWindow<frmLogin>());
        // Lets the probe close, so that cleanup is able to remove it.
        static_cast<ClosingProbe*>(windows().find(QStringLiteral("Frmdc")))->refuse = false;
    }

    void navigationTreeIsBuiltButHidden()
    {
        MainFrm* main = logIn(allRights(1));
        QTreeWidget* tv = main->tree();
        int nodes = 0;
        QTreeWidgetItem* business = nullptr;
        // The iterator visits nodes below closed groups too, so the count does not depend on what
        // is expanded.
        for (QTreeWidgetItemIterator it(tv); *it; ++it) {
            ++nodes;
            if ((*it)->text(0) == QStringLiteral("业务管理"))
                business = *it;
        }
        QCOMPARE(nodes, 31);
        QVERIFY(business && !business->isExpanded());
        QVERIFY(tv->isHidden());
        QVERIFY(main->leftPanel()->isHidden());
    }

    // A node has a right of its own, and the window behind it has another: the order node asks for
    // C1 and its window for D1. Both must grant. An empty right on a node denies, where the same
    // value in the menu grants.
    void treeNodeClicks_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("opens");
        // The right the window needs wherever it is opened from (its menu
        // item's code), set to 1 here; "refused" rows set it to 0.
        QTest::addColumn<QString>("windowCode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("granted") << "客户订单" << "C1" << QVariant(1) << "FrmDd" << "D1" << false;
        // A node denied by its own right does nothing and says nothing. Only a refusal by the
        // window's right gives a message, which is why this row is not marked as refused.
        QTest::newRow("0 denies") << "客户订单" << "C1" << QVariant(0) << "" << "D1" << false;
        QTest::newRow("empty denies") << "生产总账" << "F1" << QVariant(QMetaType(QMetaType::Int)) << "" << "B3" << false;
        // The same code can mean different things: for the tree B1 opens the staff window, whose
        // own right is F1.
        QTest::newRow("tree meaning of B1") << "员工资料录入" << "B1" << QVariant(1) << "FrmWorker" << "F1" << false;
        QTest::newRow("tree's B1 0 denies") << "员工资料录入" << "B1" << QVariant(0) << "" << "F1" << false;
        QTest::newRow("delivery note without right") << "发货单" << "" << QVariant() << "FrmFhd" << "" << false;
        QTest::newRow("group node") << "业务管理" << "" << QVariant() << "" << "" << false;
        // The node's own right does not stand in for the window's.
        QTest::newRow("window's right 0") << "客户订单" << "C1" << QVariant(1) << "" << "D1" << true;
        QTest::newRow("customer search by its node's right") << "客户资料查询" << "D2" << QVariant(1) << "FrmFindKh" << ""
                                                             << false;
    }
    // Starts with all rights at 0, sets the window's and then the node's, and leaves at the first
    // case that applies: refused with a message, silent, or one open window.
    void treeNodeClicks()
    {
        QFETCH(QString, node);
        QFETCH(QString, code);
        QFETCH(QVariant, value);
        QFETCH(QString, opens);
        QFETCH(QString, windowCode);
        QFETCH(bool, refused);
        QVariantMap rights = allRights(0);
        if (!windowCode.isEmpty())
            rights.insert(windowCode, refused ? 0 : 1);
        if (!code.isEmpty())
            rights.insert(code, value);
        MainFrm* main = logIn(rights);
        main->clickTreeNode(node);
        const QList<QWidget*> open = windows().openWindows();
        if (refused) {
            // Refused as the menu refuses it: nothing opens, and the user is told.
            QVERIFY(open.isEmpty());
            QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("您的权限不够，请联系系统管理员！")});
            return;
        }
        QVERIFY(msg::script::shown().isEmpty());
        if (opens.isEmpty()) {
            QVERIFY(open.isEmpty());
            return;
        }
        QCOMPARE(open.size(), 1);
        // The factories name their windows after the target, so the object name tells which one
        // was opened.
        QCOMPARE(open.first()->objectName(), opens);
        QVERIFY(!open.first()->isModal());  // the tree opens the delivery note modeless
    }

    // This node has no window and answers with a message, even with all rights granted.
    void treeWagesNodeAnswersNotYet()
    {
        MainFrm* main = logIn(allRights(1));
        main->clickTreeNode(QStringLiteral("员工工资发放"));
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("尚待开发！")});
    }

    // Placement belongs to the registry's entry and not to the factory. A factory that knows
    // nothing of it still gets an outside window.
    void registeredFactoryKeepsTheRecordedMode()
    {
        // Takes away the factories that init put in; the known targets remain, without anything to
        // build them.
        windows().reset();
        logIn(allRights(1));
        // A target without a factory opens nothing.
        QVERIFY(!windows().open(QStringLiteral("FrmYsYf")));
        windows().add(QStringLiteral("FrmYsYf"), [] { return new QWidget; });
        QCOMPARE(windows().entry(QStringLiteral("FrmYsYf"))->placement, Placement::Outside);
        QWidget* w = windows().open(QStringLiteral("FrmYsYf"));
        QVERIFY(w);
        // The factory gave no name, so the registry itself names the window after its target.
        QCOMPARE(w->objectName(), QStringLiteral("FrmYsYf"));
        // An unknown target gives null, the same answer as a known one without a factory.
        QVERIFY(!windows().open(QStringLiteral("NoSuchWindow")));
    }
};

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
