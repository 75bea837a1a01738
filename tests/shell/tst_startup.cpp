// Program start, the login and the database settings dialog, driven as a
// user would: Setup.ini on disk, boxes typed into, buttons clicked.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "shell/FrmSysIni.h"
#include "shell/FrmUpgrade.h"
#include "core/SchemaUpgrade.h"
#include "core/Ini.h"
#include "shell/MainFrm.h"
#include "datacontrols/MessageBox.h"
#include "core/Secrets.h"
#include "schema/Upgrades.h"
#include "core/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {
// Start-up shows this text before it opens the settings dialog. It is the whole message when
// settings are absent, and the first line when a server's reason follows.
const QString NoSettings = QStringLiteral("未设置数据库连接或设置有误，请重新设置！");

// QTest delivers the press and release before it returns, so a slot connected directly to
// clicked() has finished and the caller can check its results at once. A disabled button ignores
// the click.
void click(QWidget* w, const char* name) { QTest::mouseClick(testing::child<QPushButton>(w, name), Qt::LeftButton); }

// Compared through firstLine(), because the dialog appends the reason after a line break;
// comparing the whole text would fail.
const QString Failed = QStringLiteral("设置失败，设置参数与SQL服务器参数不符，请重新设置");
// The settings dialog's failure message: the message, then the reason.
QString firstLine() { return script::texts().value(0).section(QLatin1Char('\n'), 0, 0); }
// Everything from the second line to the end: "A\nB\nC" gives "B\nC" here and "A" from
// firstLine(). Without a line break, or when no box was shown, the result is empty, since value(0)
// tolerates an empty list.
QString reason() { return script::texts().value(0).section(QLatin1Char('\n'), 1); }

// setText replaces what a box held, so passing {} for an argument leaves that box empty. Nothing
// is saved or tested until LblSet is clicked.
void typeSettings(QWidget* d, const QString& server, const QString& user, const QString& password, const QString& database)
{
    testing::child<QLineEdit>(d, "TxtServer")->setText(server);
    testing::child<QLineEdit>(d, "TxtUser")->setText(user);
    testing::child<QLineEdit>(d, "TxtPassword")->setText(password);
    testing::child<QLineEdit>(d, "TxtDataBase")->setText(database);
}

// Both halves are needed: the echo mode says that the text is masked, while the mask character
// comes from the style, which often draws a dot. The box is handed to the style so that a style
// set on that one widget counts.
bool showsStars(QLineEdit* box)
{
    return box->echoMode() == QLineEdit::Password &&
           box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box) == '*';
}

// Points the machine key elsewhere for a while.
class OtherMachineKey {
public:
    // The old value is taken in the initializer list, before the body overwrites it. The
    // environment belongs to the whole process, so everything that reads the variable sees the new
    // path while this object lives.
    explicit OtherMachineKey(const QString& path) : saved_(qgetenv("CHENGCHUAN_MACHINE_KEY"))
    {
        qputenv("CHENGCHUAN_MACHINE_KEY", path.toUtf8());
    }
    // Puts the saved path back when the scope ends, also when a failing QVERIFY or QCOMPARE
    // returns early from the test.
    ~OtherMachineKey() { qputenv("CHENGCHUAN_MACHINE_KEY", saved_); }

private:
    QByteArray saved_;
};
}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the table of the slot with
// the same name, which then runs once per row. Each test builds its own TestHome before anything
// else touches Setup.ini or the database, and counts message boxes from zero.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ start-up paths
    void settingsAskedFor_data()
    {
        // Chooses the case of the switch in settingsAskedFor(), which prepares the disk before the
        // program starts.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("reason");  // the server's reason below the request, if any
        QTest::newRow("no Setup.ini") << 0 << "";
        QTest::newRow("blank server") << 1 << "";
        // Keys are matched with their letter case, so "server name" does not count as "Server
        // Name" and the result is the same as having no server at all.
        QTest::newRow("server key in other letter case") << 2 << "";
        // Port 1 on the local machine has no database behind it, so the connection fails without
        // needing a network. This is the one row where the server was named and tried, hence the
        // one with a reason.
        QTest::newRow("unreachable server") << 3 << "无法连接到数据库服务器 127.0.0.1 的端口 1：服务器没有运行，或地址、端口不对。";
        QTest::newRow("empty user table") << 4 << "";
    }
    void settingsAskedFor()
    {
        QFETCH(int, setup);
        QFETCH(QString, reason);
        TestHome home;
        // Setup 0 matches no case, so no Setup.ini is written for it.
        switch (setup) {
        // The value is three blanks, which must count as no server: blanks around a server name
        // are dropped before it is judged.
        case 1: home.writeRawSetupIni({"[Setup Information]", "Server Name=   ", "DataBaseName=x"}); break;
        case 2: home.writeRawSetupIni({"[Setup Information]", "server name=sqlite"}); break;
        case 3: home.writeRawSetupIni({"[Setup Information]", "Server Name=pg:127.0.0.1:1", "DataBaseName=x"}); break;
        case 4:
            // Here the settings are good and the connection works; only the missing users send the
            // program to the dialog.
            home.writeSetupIni();
            home.db().exec(QStringLiteral("DELETE FROM 系统人员"));
            // Closes the test's own connections, so that Main() opens the database afresh and
            // finds the emptied table.
            Db::closeAll();
            break;
        }
        Main();
        QCOMPARE(script::texts().size(), 1);
        if (reason.isEmpty()) {
            QCOMPARE(script::texts(), QStringList{NoSettings});
        } else {
            QCOMPARE(firstLine(), NoSettings);
            // The message has three parts: the request, the program's explanation, then the
            // server's answer. Fields 1 to 1 pick out just the second line; the third is checked
            // by its opening words alone, as the rest is the server's wording.
            QCOMPARE(script::texts().first().section(QLatin1Char('\n'), 1, 1), reason);
            QVERIFY(script::texts().first().section(QLatin1Char('\n'), 2).startsWith(QStringLiteral("服务器的回答：")));
        }
        QCOMPARE(script::shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(script::shown().first().caption, msg::ProgramTitle);
        QVERIFY(testing::openWindow<FrmSysIni>());
        QVERIFY(!testing::openWindow<frmLogin>());
        // Asking for settings must not put values into Setup.ini: with no file to begin with, both
        // keys still read as empty afterwards.
        if (setup == 0) {
            QCOMPARE(ReadIni(setupIniPath(), QStringLiteral("Server Name")), QString());
            QCOMPARE(ReadIni(setupIniPath(), QStringLiteral("Password")), QString());
        }
    }

    void missingDatabaseIsNamedInTheFirstBox()
    {
        // The skip ends the test here, so the PostgreSQL settings below are used only when the
        // tests run against such a server.
        if (!TestHome::isPostgres())
            QSKIP("a database missing on the server is a PostgreSQL matter");
        TestHome home(false);
        // Server and user stay right and only the database name is changed, so the failure can
        // come from nothing but the missing database.
        const QString missing = home.dbSettings().database + QStringLiteral("_missing");
        home.writeRawSetupIni({"[Setup Information]", "Server Name=" + home.dbSettings().server, "User=" + home.dbSettings().user,
                               "DataBaseName=" + missing});
        Main();
        QCOMPARE(script::texts().size(), 1);
        const QStringList lines = script::texts().first().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), NoSettings);
        QCOMPARE(lines.value(1), QStringLiteral("数据库服务器上没有名为“%1”的数据库：请先在服务器上建立它，或改正设置中的数据库名。")
                                     .arg(missing));
        QVERIFY2(lines.value(2).startsWith(QStringLiteral("服务器的回答：")), qPrintable(lines.value(2)));
        // This is PostgreSQL's own sentence with the name in quotes, which shows that the server's
        // answer reaches the user next to the program's explanation.
        QVERIFY2(lines.value(2).contains(QStringLiteral("database \"%1\" does not exist").arg(missing)),
                 qPrintable(lines.value(2)));
        QVERIFY(testing::openWindow<FrmSysIni>());
        QVERIFY(!testing::openWindow<frmLogin>());
    }

    void goodSettingsShowTheLogin()
    {
        TestHome home(false);
        // Two blanks stand on each side of the server name. The connection string checked below
        // must hold it directly between "server=" and ";", so they have to be trimmed on reading.
        home.writeRawSetupIni({"[Setup Information]", "Server Name=  " + home.dbSettings().server + "  ",
                               "User=" + home.dbSettings().user, "Password=" + home.dbSettings().password,
                               "DataBaseName=" + home.dbSettings().database});
        Main();
        QVERIFY(script::texts().isEmpty());
        frmLogin* login = testing::openWindow<frmLogin>();
        QVERIFY(login);
        QCOMPARE(login->windowTitle(), QStringLiteral("登录"));
        QVERIFY(modMain::DbSettings.ConnStr.contains(QStringLiteral(";server=") + home.dbSettings().server + QStringLiteral(";")));
        auto* names = testing::child<QComboBox>(login, "DCName");
        // The list is filled from the user table, which holds just the one account here; addUser()
        // is what adds more in other tests.
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->itemText(0), QStringLiteral("admin"));
    }

    // ------------------------------------------------------------ login
    void fadeInSteps()
    {
        TestHome home;
        home.writeSetupIni();
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        // The window starts fully transparent, so the first step below is counted from 0.
        QCOMPARE(login->opacity(), 0);
        QList<int> seen;
        // Steps are called directly, so the result does not hang on the timer's interval. Each
        // adds 20: twelve steps reach 240, and the thirteenth would give 260 but is held at 255,
        // the largest opacity.
        for (int i = 0; i < 13; ++i) {
            login->fadeStep();
            seen << login->opacity();
        }
        QCOMPARE(seen, (QList<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255}));
        // At 255 the fade has to stop its own timer, otherwise it would go on ticking for as long
        // as the login is open. Full opacity is 1.0 on Qt's scale, that is 255 of 255.
        QVERIFY(!login->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(login->windowOpacity(), 1.0);
    }

    void rememberedLoginIsRefilled()
    {
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李四"), QStringLiteral("pw-li"));
        // Setup.ini holds the password in sealed form, so it is sealed here first; the login opens
        // it again to fill the box.
        home.writeSetupIni({"username=admin", "userselect=1", "userpassword=" + secrets::protect(testing::AdminPassword)});
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        auto* name = testing::child<QComboBox>(login, "DCName");
        auto* pw = testing::child<QLineEdit>(login, "Password");
        auto* remember = testing::child<QCheckBox>(login, "Chk1");
        QCOMPARE(name->currentText(), QStringLiteral("admin"));
        QCOMPARE(pw->text(), testing::AdminPassword);
        QVERIFY(remember->isChecked());

        // Another name empties both; the remembered name refills them.
        name->setEditText(QStringLiteral("li"));
        // Changing the name must take the remembered password away, or it would be offered for
        // another user's account. setEditText raises the same text change signal that typing does.
        QCOMPARE(pw->text(), QString());
        QVERIFY(!remember->isChecked());
        name->setEditText(QStringLiteral("admin"));
        QCOMPARE(pw->text(), testing::AdminPassword);
        QVERIFY(remember->isChecked());

        // The password typed by nobody, only refilled, must be good enough to log in with.
        click(login, "CmdOk");
        QVERIFY(script::texts().isEmpty());
        QVERIFY(MainFrm::instance());
        // The session keeps the login name apart from the person's name: "admin" is typed, while
        // the name from the user table is what the other two fields show.
        QCOMPARE(MainFrm::instance()->session().user.CurLoginName, QStringLiteral("admin"));
        QCOMPARE(MainFrm::instance()->session().user.CurUserName, QStringLiteral("系统管理员"));
        QCOMPARE(MainFrm::instance()->session().user.CurReviewer, QStringLiteral("系统管理员"));
    }

    void loginWritesRememberedUser_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void loginWritesRememberedUser()
    {
        QFETCH(bool, remember);
        TestHome home;
        // An older password is left in the file so that the unticked row can prove it is erased,
        // not merely left unwritten.
        home.writeSetupIni({"userpassword=stale"});
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        testing::child<QComboBox>(login, "DCName")->setEditText(QStringLiteral("admin"));
        // Blanks around the password must not spoil the login. It is set after the name, since a
        // change of name can empty this box.
        testing::child<QLineEdit>(login, "Password")->setText(QStringLiteral("  ") + testing::AdminPassword + QStringLiteral(" "));
        if (remember)
            QTest::mouseClick(testing::child<QWidget>(login, "Label1"), Qt::LeftButton);  // the label toggles the box
        click(login, "CmdOk");
        QVERIFY(MainFrm::instance());
        const QString ini = setupIniPath();
        QCOMPARE(ReadIni(ini, QStringLiteral("username")), QStringLiteral("admin"));
        // The choice is stored as text, "1" or "0", and the name is stored in both cases.
        QCOMPARE(ReadIni(ini, QStringLiteral("userselect")), remember ? QStringLiteral("1") : QStringLiteral("0"));
        const QString stored = ReadIni(ini, QStringLiteral("userpassword"));
        if (remember) {
            QVERIFY(secrets::isProtected(stored));
            // The stored text may still carry the blanks that were typed around the password, so
            // they are trimmed before comparing.
            QCOMPARE(secrets::unprotect(stored).trimmed(), testing::AdminPassword);
        } else {
            QCOMPARE(stored, QString());
        }
    }

    void failedLoginEmptiesTheBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Each row must give the same message, so the user is not told whether the name or the
        // password was wrong. The last row shows that login names are compared with their letter
        // case.
        QTest::newRow("wrong password") << "admin" << "nope";
        QTest::newRow("unknown name") << "ghost" << "admin-pw";
        QTest::newRow("empty name") << "" << "admin-pw";
        QTest::newRow("name in other case") << "ADMIN" << "admin-pw";
    }
    void failedLoginEmptiesTheBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        TestHome home;
        // The remembered choice starts as "1", so the last check of the test can tell whether a
        // failed login touched it.
        home.writeSetupIni({"username=admin", "userselect=1"});
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        login->activateWindow();
        // The name goes in first: changing it resets the password and the tick, so the other order
        // could lose what the test has just entered.
        testing::child<QComboBox>(login, "DCName")->setEditText(name);
        testing::child<QLineEdit>(login, "Password")->setText(password);
        testing::child<QCheckBox>(login, "Chk1")->setChecked(true);
        click(login, "CmdOk");
        QCOMPARE(script::texts(), QStringList{QStringLiteral("用户名或密码错误，请重新输入！")});
        QCOMPARE(script::shown().first().caption, QStringLiteral("登陆失败"));
        QCOMPARE(script::shown().first().icon, msg::Icon::Critical);
        // All three inputs held something, or were ticked, before the click in the rows with a
        // name, so finding them empty shows that the failure cleared them.
        QCOMPARE(testing::child<QComboBox>(login, "DCName")->currentText(), QString());
        QCOMPARE(testing::child<QLineEdit>(login, "Password")->text(), QString());
        QVERIFY(!testing::child<QCheckBox>(login, "Chk1")->isChecked());
        QVERIFY(!MainFrm::instance());
        // Login details are written only after success; a mistyped attempt leaves the remembered
        // user as it was.
        QCOMPARE(ReadIni(setupIniPath(), QStringLiteral("userselect")), QStringLiteral("1"));
    }

    void reviewerOnlyWithTheReviewRight_data()
    {
        // A QVariant rather than an int, because the column can also be empty in the database and
        // an int has no value for that.
        QTest::addColumn<QVariant>("ck");
        QTest::addColumn<QString>("reviewer");
        QTest::newRow("CK set") << QVariant(1) << "王五";
        QTest::newRow("CK 0") << QVariant(0) << "";
        // A QVariant made from a type alone is null, which is stored as SQL NULL. It must count
        // like 0: no review right.
        QTest::newRow("CK empty") << QVariant(QMetaType::fromType<int>()) << "";
    }
    void reviewerOnlyWithTheReviewRight()
    {
        QFETCH(QVariant, ck);
        QFETCH(QString, reviewer);
        TestHome home;
        home.addUser(QStringLiteral("wang"), QStringLiteral("王五"), QStringLiteral("pw"), {{QStringLiteral("CK"), ck}});
        home.writeSetupIni();
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        testing::child<QComboBox>(login, "DCName")->setEditText(QStringLiteral("wang"));
        testing::child<QLineEdit>(login, "Password")->setText(QStringLiteral("pw"));
        click(login, "CmdOk");
        QCOMPARE(MainFrm::instance()->session().user.CurUserName, QStringLiteral("王五"));
        // The user's name is set in all three rows, while the reviewer is filled only when CK is
        // 1, so a user without the right gets an empty reviewer and not their own name.
        QCOMPARE(MainFrm::instance()->session().user.CurReviewer, reviewer);
    }

    // ------------------------------------------------------------ settings dialog
    void settingsReadFillsTheBoxesOnce()
    {
        TestHome home(false);
        home.writeRawSetupIni({"[Setup Information]", "Server Name=pg:db1", "User=sa",
                               "Password=" + secrets::protect(QStringLiteral("s3cret")), "DataBaseName=pet_data"});
        auto* d = startup::showSettings();
        click(d, "LblRead");
        QCOMPARE(testing::child<QLineEdit>(d, "TxtServer")->text(), QStringLiteral("pg:db1"));
        QCOMPARE(testing::child<QLineEdit>(d, "TxtUser")->text(), QStringLiteral("sa"));
        QCOMPARE(testing::child<QLineEdit>(d, "TxtPassword")->text(), QStringLiteral("s3cret"));
        QCOMPARE(testing::child<QLineEdit>(d, "TxtDataBase")->text(), QStringLiteral("pet_data"));
        // Reading disables its own button, so a second click cannot overwrite what the user has
        // typed since. Saving stays possible.
        QVERIFY(!testing::child<QPushButton>(d, "LblRead")->isEnabled());
        QVERIFY(testing::child<QPushButton>(d, "LblSet")->isEnabled());
        QVERIFY(script::texts().isEmpty());
    }

    void settingsReadWithoutServer()
    {
        TestHome home(false);
        // The server is blank but a user is given. The missing server stops the whole reading, so
        // the user box must stay empty too.
        home.writeRawSetupIni({"[Setup Information]", "Server Name= ", "User=sa"});
        auto* d = startup::showSettings();
        click(d, "LblRead");
        QCOMPARE(script::texts(), QStringList{QStringLiteral("初始信息没有设置，请填入初始信息")});
        QCOMPARE(script::shown().first().icon, msg::Icon::None);
        QCOMPARE(testing::child<QLineEdit>(d, "TxtUser")->text(), QString());
        // The button is used up even when there was nothing to read.
        QVERIFY(!testing::child<QPushButton>(d, "LblRead")->isEnabled());
    }

    void settingsSetNeedsAServer()
    {
        TestHome home(false);
        auto* d = startup::showSettings();
        // A user alone is not enough. The server is checked before anything is written, so
        // Setup.ini must not even come into being.
        testing::child<QLineEdit>(d, "TxtUser")->setText(QStringLiteral("sa"));
        click(d, "LblSet");
        QCOMPARE(script::texts(), QStringList{QStringLiteral("请填入服务器名称")});
        QVERIFY(!PathExists(setupIniPath()));
    }

    void settingsFailedTestKeepsTheOldConnection()
    {
        TestHome home;
        // Kept for the comparison after the failed test: the running program may take over a new
        // connection string only once it has been proved to work.
        const QString before = modMain::DbSettings.ConnStr;
        auto* d = startup::showSettings();
        testing::child<QLineEdit>(d, "TxtServer")->setText(QStringLiteral("pg:127.0.0.1:1"));
        testing::child<QLineEdit>(d, "TxtUser")->setText(QStringLiteral("sa"));
        testing::child<QLineEdit>(d, "TxtPassword")->setText(QStringLiteral("pw"));
        testing::child<QLineEdit>(d, "TxtDataBase")->setText(QStringLiteral("db"));
        click(d, "LblSet");
        QCOMPARE(script::texts().size(), 1);
        QCOMPARE(firstLine(), Failed);
        QVERIFY(!reason().isEmpty());  // the driver's reason on the second line
        QCOMPARE(modMain::DbSettings.ConnStr, before);
        // After a failure the user starts over with four empty boxes, though the dialog itself
        // stays open.
        for (const char* box : {"TxtServer", "TxtUser", "TxtPassword", "TxtDataBase"})
            QCOMPARE(testing::child<QLineEdit>(d, box)->text(), QString());
        // The typed values are in Setup.ini all the same, the password sealed.
        const QString ini = setupIniPath();
        QCOMPARE(ReadIni(ini, QStringLiteral("Server Name")), QStringLiteral("pg:127.0.0.1:1"));
        QVERIFY(secrets::isProtected(ReadIni(ini, QStringLiteral("Password"))));
        QCOMPARE(secrets::unprotect(ReadIni(ini, QStringLiteral("Password"))), QStringLiteral("pw"));
        QVERIFY(testing::openWindow<FrmSysIni>());
    }

    void settingsFailWhenTheUserTableIsEmpty()
    {
        TestHome home;
        // The server can be reached and the table exists, so this reason comes from the program's
        // own check for users and not from a driver. It is therefore compared in full.
        home.db().exec(QStringLiteral("DELETE FROM 系统人员"));
        auto* d = startup::showSettings();
        testing::child<QLineEdit>(d, "TxtServer")->setText(home.dbSettings().server);
        testing::child<QLineEdit>(d, "TxtUser")->setText(home.dbSettings().user);
        testing::child<QLineEdit>(d, "TxtDataBase")->setText(home.dbSettings().database);
        click(d, "LblSet");
        QCOMPARE(script::texts().size(), 1);
        QCOMPARE(firstLine(), Failed);
        QCOMPARE(reason(), QStringLiteral("系统人员表中没有用户。"));
    }

    void settingsRefuseLineBreaks_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        // Written as it stands, this value would end the DataBaseName line after "pet_data" and
        // add a second "Server Name" line to Setup.ini, pointing the program at another server.
        QTest::newRow("pasted server line") << "TxtDataBase" << "pet_data\r\nServer Name=pg:evil";
        QTest::newRow("line feed") << "TxtServer" << "sqlite\n";
        // The NUL is appended as a QChar because a plain C string would end at it and the row
        // would test an ordinary "pw".
        QTest::newRow("NUL") << "TxtPassword" << QStringLiteral("pw") + QChar(0);
        QTest::newRow("user") << "TxtUser" << "sa\rx";
    }
    void settingsRefuseLineBreaks()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        TestHome home(false);
        auto* d = startup::showSettings();
        // All boxes first get acceptable values, then one is overwritten, so the refusal can only
        // be due to that box.
        typeSettings(d, QStringLiteral("sqlite"), {}, {}, QStringLiteral("pet_data"));
        d->findChild<QLineEdit*>(boxName)->setText(text);
        click(d, "LblSet");
        QCOMPARE(script::texts(), QStringList{QStringLiteral("设置值中不能含有换行符！")});
        // One bad value stops the whole save: none of the other three is written either.
        QVERIFY(!PathExists(setupIniPath()));
        QVERIFY(!testing::openWindow<frmLogin>());
        // The profile writer never writes one either.
        QVERIFY(!WriteProfileString(setupIniPath(), SetupSection, QStringLiteral("DataBaseName"), text));
        QVERIFY(!PathExists(setupIniPath()));
    }

    void settingsAskBeforeMakingANewEmbeddedDatabase_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void settingsAskBeforeMakingANewEmbeddedDatabase()
    {
        QFETCH(bool, yes);
        TestHome home(false);
        auto* d = startup::showSettings();
        typeSettings(d, QStringLiteral("sqlite"), {}, {}, QStringLiteral("pet_dta"));
        // The answer is queued before the click, because the question is asked and answered inside
        // it.
        script::answer(yes ? msg::Answer::Yes : msg::Answer::No);
        // Agreeing leads on into the program, so that click runs inside the helper that checks for
        // it. Refusing returns to the dialog, and a plain click will do.
        if (yes)
            QVERIFY(testing::programGoesOnAfter([d] { click(d, "LblSet"); }));
        else
            click(d, "LblSet");
        // The bare name "pet_dta" becomes a file "pet_dta.db" in the home folder. The message
        // shows the path with the platform's separators, so the expected one is converted too.
        const QString file = QDir::toNativeSeparators(home.path(QStringLiteral("pet_dta.db")));
        QCOMPARE(script::texts().value(0), QStringLiteral("数据库文件“%1”不存在，是否新建？").arg(file));
        QCOMPARE(QFileInfo::exists(file), yes);
        if (yes) {
            QCOMPARE(script::texts().value(1), QStringLiteral("设置成功,按确定键启动系统!"));
            return;
        }
        // Refusing gives two boxes, the question and then the usual failure, and leaves no file
        // behind.
        QCOMPARE(script::texts().size(), 2);
        QCOMPARE(script::texts().value(1).section(QLatin1Char('\n'), 0, 0), Failed);
        QVERIFY(testing::openWindow<FrmSysIni>());
    }

    void settingsNamingNoDatabaseFailWithTheReason_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("why");
        QTest::newRow("path in the name") << "sqlite" << "../pet_data" << "不能含有路径分隔符";
        // A name of two dots holds no separator, so it passes the rule of the row above and needs
        // a refusal of its own.
        QTest::newRow("parent folder") << "sqlite" << ".." << "“..”";
        // "5432x" begins with a valid number; it must be refused whole rather than read as 5432.
        QTest::newRow("port not a number") << "pg:127.0.0.1:5432x" << "pet_data" << "端口号“5432x”不是有效的数字";
        QTest::newRow("closed port") << "pg:127.0.0.1:1" << "pet_data" << "127.0.0.1";
    }
    void settingsNamingNoDatabaseFailWithTheReason()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, why);
        TestHome home(false);
        auto* d = startup::showSettings();
        typeSettings(d, server, QStringLiteral("postgres"), {}, database);
        click(d, "LblSet");
        QCOMPARE(script::texts().size(), 1);
        QCOMPARE(firstLine(), Failed);
        // Only a telling part of the reason is looked for; on a mismatch the full reason is
        // printed.
        QVERIFY2(reason().contains(why), qPrintable(reason()));
        QVERIFY(QDir(home.dir()).entryList({QStringLiteral("*.db")}).isEmpty());
        // "../pet_data" with ".db" added would land one folder above the home folder, so that
        // place is searched as well as the home folder itself.
        QVERIFY(QDir(home.dir() + QStringLiteral("/..")).entryList({QStringLiteral("pet_data.db")}).isEmpty());
    }

    void settingsRefusedWhenTheMachineKeyCannotBeKept()
    {
        TestHome home(false);
        const QString keyPath = home.path(QStringLiteral("key-is-a-folder"));
        // A folder stands where the key file should be, so the key can be neither read nor created
        // there, whatever rights the user running the tests has.
        QVERIFY(QDir().mkpath(keyPath));
        OtherMachineKey key(keyPath);
        auto* d = startup::showSettings();
        typeSettings(d, home.dbSettings().server, home.dbSettings().user, QStringLiteral("pw"), home.dbSettings().database);
        click(d, "LblSet");
        QCOMPARE(script::texts().size(), 1);
        // The message has to name the path, so the user can find out what is in the way.
        QVERIFY2(script::texts().first().contains(QStringLiteral("“") + QDir::toNativeSeparators(keyPath) + QStringLiteral("”")),
                 qPrintable(script::texts().first()));
        // Without a key the password cannot be sealed, so nothing is saved: neither a plain
        // password nor the other settings without it.
        QVERIFY(!PathExists(setupIniPath()));
        QVERIFY(!testing::openWindow<frmLogin>());
    }

    void rememberedPasswordThatCannotBeOpenedIsNotRefilled()
    {
        TestHome home;
        QTemporaryDir elsewhere;
        QString sealedElsewhere;
        {
            // The other key is in force only inside these braces. The password is sealed with it,
            // then the usual key returns, so the login later tries to open the text with a key
            // that does not fit.
            OtherMachineKey key(elsewhere.filePath(QStringLiteral("machine.key")));
            sealedElsewhere = secrets::protect(testing::AdminPassword);
        }
        home.writeSetupIni({"username=admin", "userselect=1", "userpassword=" + sealedElsewhere});
        Main();
        frmLogin* login = testing::openWindow<frmLogin>();
        QVERIFY(login);
        // The name is not sealed and is still filled in. Only the password stays empty, with the
        // tick off, and no box reports it.
        QCOMPARE(testing::child<QComboBox>(login, "DCName")->currentText(), QStringLiteral("admin"));
        QCOMPARE(testing::child<QLineEdit>(login, "Password")->text(), QString());
        QVERIFY(!testing::child<QCheckBox>(login, "Chk1")->isChecked());
    }

    void passwordBoxesShowStars()
    {
        TestHome home;
        home.writeSetupIni();
        Main();
        QVERIFY(showsStars(testing::child<QLineEdit>(testing::openWindow<frmLogin>(), "Password")));
        QVERIFY(showsStars(testing::child<QLineEdit>(startup::showSettings(), "TxtPassword")));
    }

    void databaseOfANewerProgramIsRefusedAtStart()
    {
        TestHome home;
        home.writeSetupIni();
        // One above the highest version this program knows, as if a later program had already
        // upgraded the database.
        home.db().exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {schema::currentVersion() + 1});
        Db::closeAll();
        Main();
        QCOMPARE(script::texts().size(), 1);
        QVERIFY2(script::texts().first().contains(QStringLiteral("较新版本的程序")), qPrintable(script::texts().first()));
        // The user is sent to the settings, where another database can be chosen; a login would
        // let an older program work on tables it does not know.
        QVERIFY(testing::openWindow<FrmSysIni>());
        QVERIFY(!testing::openWindow<frmLogin>());
    }

    // ------------------------------------------------------------ upgrade at start
    // A database behind the program's version is upgraded before the login,
    // in a window that shows the change being made and a progress bar.
    void upgradeShowsItsProgressBeforeTheLogin()
    {
        TestHome home;
        home.writeSetupIni();
        // One version behind is the smallest gap that still calls for an upgrade.
        home.db().exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {schema::currentVersion() - 1});
        Db::closeAll();
        Main();
        auto* w = testing::openWindow<FrmUpgrade>();
        QVERIFY(w);
        // Main() returns while the upgrade is still to be done; the rest happens in the event
        // loop, which the timed wait below keeps running.
        QVERIFY(!testing::openWindow<frmLogin>());
        auto* bar = testing::child<QProgressBar>(w, "PBar1");
        int reached = 0;
        // Keeps the highest value seen, since the bar may be gone or reset once the login appears.
        // Using the bar as context ends the connection along with it.
        connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { reached = std::max(reached, v); });
        QTRY_VERIFY_WITH_TIMEOUT(testing::openWindow<frmLogin>(), 60000);
        QVERIFY(reached > 0);
        QVERIFY(script::texts().isEmpty());
        QVERIFY(!testing::openWindow<FrmSysIni>());
        QCOMPARE(schemaVersion(home.db()), schema::currentVersion());
    }

    // A second start while another instance upgrades the database is told so
    // and waits: never the settings dialog. The first instance's mark is held
    // on a connection of its own (on SQLite the lock file beside the
    // database); once it is given back, the second start goes on.
    void secondStartDuringAnUpgradeWaitsForIt()
    {
        TestHome home;
        home.writeSetupIni();
        // The mark needs a connection that outlives the closing of the test's main one below, as
        // if it belonged to another workstation.
        const Db first = home.otherWorkstation();
        home.db().exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {schema::currentVersion() - 1});
        // Held by pointer so that it can be given back in the middle of the test, before the
        // connection it uses goes away.
        auto mark = std::make_unique<UpgradeMark>(first, home.dbSettings());
        QVERIFY(mark->tryTake());
        // Only this one connection is closed, by name; Db::closeAll() would also cut the one on
        // which the first instance holds its mark.
        Db::close(home.db().connectionName());
        Main();
        auto* w = testing::openWindow<FrmUpgrade>();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w->isWaitingForAnother(), 10000);
        QCOMPARE(testing::child<QLabel>(w, "LblTitle")->text(), QStringLiteral("数据库正在升级…"));
        QVERIFY(testing::child<QPushButton>(w, "CmdQuit")->isEnabled());
        QTest::qWait(1500);  // a try again finds it still upgrading
        QVERIFY(w->isWaitingForAnother());
        QVERIFY(script::texts().isEmpty());
        QVERIFY(!testing::openWindow<FrmSysIni>());
        QVERIFY(!testing::openWindow<frmLogin>());
        // Giving the mark back stands for the first instance ending. The version is still one
        // behind, so the waiting start takes over and does the upgrade itself.
        mark.reset();
        QTRY_VERIFY_WITH_TIMEOUT(testing::openWindow<frmLogin>(), 60000);
        QVERIFY(script::texts().isEmpty());
        QVERIFY(!testing::openWindow<FrmSysIni>());
        QCOMPARE(schemaVersion(home.db()), schema::currentVersion());
    }

    void settingsSuccessSwitchesTheConnection()
    {
        TestHome home(false);
        // The file starts with a server that cannot be reached and an unsealed password, so the
        // values checked afterwards can only come from this dialog.
        home.writeRawSetupIni({"[Setup Information]", "Server Name=pg:127.0.0.1:1", "Password=old-plain"});
        auto* d = startup::showSettings();
        testing::child<QLineEdit>(d, "TxtServer")->setText(QStringLiteral(" ") + home.dbSettings().server + QStringLiteral(" "));
        testing::child<QLineEdit>(d, "TxtUser")->setText(home.dbSettings().user);
        testing::child<QLineEdit>(d, "TxtPassword")->setText(home.dbSettings().password);
        testing::child<QLineEdit>(d, "TxtDataBase")->setText(home.dbSettings().database + QStringLiteral("  "));
        // A new embedded database is made only when the user agrees.
        const bool asked = !TestHome::isPostgres();
        if (asked)
            script::answer(msg::Answer::Yes);
        QVERIFY(testing::programGoesOnAfter([d] { click(d, "LblSet"); }));
        // With an embedded database the question comes before the success message, making two
        // boxes; on PostgreSQL there is only the success message.
        QCOMPARE(script::texts().size(), asked ? 2 : 1);
        if (asked)
            QVERIFY(script::texts().first().endsWith(QStringLiteral("不存在，是否新建？")));
        QCOMPARE(script::texts().last(), QStringLiteral("设置成功,按确定键启动系统!"));
        QCOMPARE(script::shown().last().icon, msg::Icon::Information);
        // Stored as typed, used trimmed.
        QCOMPARE(ReadIni(setupIniPath(), QStringLiteral("DataBaseName")), home.dbSettings().database);
        // ReadIni drops the blanks, so the file's bytes are read directly and decoded from code
        // page 936 to show that they were kept: one before the server name and one after it, then
        // the line end.
        QVERIFY(fromCp936([&] { QFile f(setupIniPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }())
                    .contains(QStringLiteral("Server Name= ") + home.dbSettings().server + QStringLiteral(" \r\n")));
        // Blanks typed around the server and database names must not reach the connection string,
        // which equals the one built from the clean settings.
        QCOMPARE(modMain::DbSettings.ConnStr, home.dbSettings().connStr());
        // The dialog may close only when the event loop runs again, so this check is repeated
        // until it holds or times out.
        QTRY_VERIFY(!testing::openWindow<FrmSysIni>());
        frmLogin* login = testing::openWindow<frmLogin>();
        QVERIFY(login);
        QCOMPARE(testing::child<QComboBox>(login, "DCName")->itemText(0), QStringLiteral("admin"));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
