// The administration windows on the engine under test: the administrator's
// buttons (enabled and checked again on click), the rights editor's
// categories, save and concurrency, a password store that fails, the toolbar
// choice shown at once, the backup's main road, data repair's find and
// delete, the calculator's key sequences (also through the window's
// buttons), the password change through its dialog, the database check with
// an unreachable Dsys, the About box's system facts and the exit dialog.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>

#include "administration/BackupStore.h"
#include "administration/Calculator.h"
#include "administration/DatabaseCheckStore.h"
#include "administration/FrmAddUser.h"
#include "administration/FrmBack.h"
#include "administration/FrmDatabaseSet.h"
#include "administration/FrmErr.h"
#include "administration/FrmModifyPS.h"
#include "administration/FrmSetTool.h"
#include "administration/FrmUse.h"
#include "administration/FrmUnload.h"
#include "administration/FrmYhgl.h"
#include "administration/Frmjsq.h"
#include "administration/frmAbout.h"
#include "all/Windows.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "datacontrols/DataCombo.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "schema/Rights.h"
#include "shell/MainFrm.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {


// Readable and writable by its owner, by no one else.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // Gathers the six group and other bits, execute included, so one mask test covers them. Mode
    // 0600 passes; 0640 fails because ReadGroup is set.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (p & QFileDevice::ReadOwner) && !(p & others);
}

// Reads the stored value straight from the user's row, so a test checks what reached the database
// and not what an editor still holds. The column is picked from the fetched row by name, which
// lets the same helper read a right such as A1 or the password hash in 口令.
QVariant right(const Db& db, const QVariant& id, const QString& code)
{
    return db.firstRow(QStringLiteral("SELECT * FROM 系统人员 WHERE id = ?"), {id}).value(code);
}

}  // namespace

// Qt Test runs these slots in the order they are declared, and a slot named X_data supplies the
// rows for X. Tests that need a database build a TestHome of their own, so rows added by one test
// are not counted on by another.
class TestAdminWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. Later tests open windows by name through windows().open(),
    // so the registration has to come first.
    void initTestCase() { registerAllWindows(); }

    void administratorButtons_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("admin");
        // The rows fix how the login is compared: surrounding blanks are ignored, so " admin "
        // counts, but case is not, so "Admin" does not. A longer name that begins the same way is
        // refused too.
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("blanks") << " admin " << true;
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("administrator") << "administrator" << false;
        QTest::newRow("empty") << "" << false;
    }
    void administratorButtons()
    {
        QFETCH(QString, login);
        QFETCH(bool, admin);
        TestHome home;
        Session s = home.session();
        // The login is set before the windows are built, because their buttons are checked
        // straight after construction.
        s.user.CurLoginName = login;
        QCOMPARE(s.isAdministrator(), admin);
        FrmYhgl users(s);
        QCOMPARE(testing::child<QPushButton>(&users, "CmdDel")->isEnabled(), admin);
        QCOMPARE(testing::child<QPushButton>(&users, "CmdSys")->isEnabled(), admin);
        FrmDatabaseSet check(s);
        QCOMPARE(testing::child<QPushButton>(&check, "LblDelete")->isEnabled(), admin);
        // Checked again on click: a refused user deletes nothing.
        const int before = home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt();
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        // The new user was inserted behind the window's back, so the grid has to be reloaded
        // before the row can be selected.
        users.RefDS();
        QVERIFY(testing::child<DataGrid>(&users, "DataGrid1")->model()->rowCount() == before + 1);
        // Rows count from zero, so the count taken before the insert is the index of the row added
        // after it: with 3 users before, the new one is row 3. This relies on the grid listing the
        // newest user last.
        const int rowOfLi = before;
        testing::child<DataGrid>(&users, "DataGrid1")->selectRow(rowOfLi);
        msg::script::clear();
        // Emits the signal directly. click() does nothing on a disabled button, so the handler's
        // own check would not be reached for the refused logins.
        QMetaObject::invokeMethod(testing::child<QPushButton>(&users, "CmdDel"), "clicked");
        const int after = home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt();
        // The count in "before" was taken without the user li. An equal count therefore means li
        // was deleted, and one more means li is still there.
        if (admin) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after, before + 1);
            QCOMPARE(msg::script::texts(), QStringList{RefusedText});
        }
        // Drops the messages of the deletion, so the next comparison sees just what check.clear()
        // reports. That method is called directly because its button is disabled for the refused
        // logins.
        msg::script::clear();
        check.clear();
        if (!admin)
            QCOMPARE(msg::script::texts(), QStringList{RefusedText});
    }

    void addUserDialogRefreshesTheList()
    {
        TestHome home;
        const Session s = home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"));
        windows().setSession(s);
        QPointer<MainFrm> main = MainFrm::showMain(s);
        auto* users = qobject_cast<FrmYhgl*>(windows().open(QStringLiteral("FrmYhgl")));
        QVERIFY(users);
        const int rows = testing::child<DataGrid>(users, "DataGrid1")->model()->rowCount();
        // The dialog is modal, yet click() returns while it is open. The test depends on that to
        // find the dialog and fill it in; a blocking exec() would hang here.
        testing::child<QPushButton>(users, "CmdAdd")->click();
        auto* dialog = windows().find<FrmAddUser>(QStringLiteral("FrmAddUser"));
        QVERIFY(dialog && dialog->isModal());
        // The login admin is taken, and "ADMIN" is refused as a duplicate, so uniqueness ignores
        // case although the administrator check does not. The dialog stays open after the refusal,
        // and the same instance is used for the second try.
        testing::child<QLineEdit>(dialog, "TxtUser")->setText(QStringLiteral("ADMIN"));
        testing::child<QLineEdit>(dialog, "TxtName")->setText(QStringLiteral("新人"));
        testing::child<QPushButton>(dialog, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("此登录名已经存在！")});
        testing::child<QLineEdit>(dialog, "TxtUser")->setText(QStringLiteral("xin"));
        testing::child<QLineEdit>(dialog, "TxtPS")->setText(QStringLiteral(" pw "));
        testing::child<QPushButton>(dialog, "CmdOk")->click();
        // The test does not call RefDS() here: the list has to reload by itself once the dialog
        // has saved.
        QCOMPARE(testing::child<DataGrid>(users, "DataGrid1")->model()->rowCount(), rows + 1);
        // The closed dialog may leave the registry only after pending events have run, so this
        // polls with the event loop turning instead of checking once.
        QTRY_VERIFY(!windows().find(QStringLiteral("FrmAddUser")));
    }

    void rightsCategories()
    {
        // The number is a category's index in the CmbGnlx list. CK starts with the same letter as
        // C1 but belongs to category 3, while C1 belongs to 4, so the first letter alone does not
        // decide the category.
        QVERIFY(FrmUse::inCategory(QStringLiteral("CK"), 3));
        QVERIFY(!FrmUse::inCategory(QStringLiteral("CK"), 4));
        QVERIFY(FrmUse::inCategory(QStringLiteral("C1"), 4));
        QVERIFY(!FrmUse::inCategory(QStringLiteral("G1"), 7));
    }

    void rightsEditorSavesWhatChanged()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"),
                                         {{QStringLiteral("S2"), 1}, {QStringLiteral("A1"), 0}});
        FrmUse editor(home.session());
        // Choosing by login ignores the blanks around it, fills in the name and locks the DcCzy
        // list, so the edited user cannot be switched there halfway.
        editor.chooseLogin(QStringLiteral(" li "));
        QCOMPARE(testing::child<QLineEdit>(&editor, "TxtName")->text(), QStringLiteral("李一"));
        QVERIFY(!testing::child<QComboBox>(&editor, "DcCzy")->isEnabled());
        testing::child<QComboBox>(&editor, "CmbGnlx")->setCurrentIndex(3);
        QVERIFY(editor.listedCodes().contains(QStringLiteral("CK")));
        testing::child<QComboBox>(&editor, "CmbGnlx")->setCurrentIndex(4);
        QVERIFY(!editor.listedCodes().contains(QStringLiteral("CK")));
        // Granted under 基础资料A, then saved while 系统管理S is listed.
        testing::child<QComboBox>(&editor, "CmbGnlx")->setCurrentIndex(2);
        // toggle() takes a position in the list as it is now, so the code is looked up again after
        // each change of category. A code that is not listed would give -1.
        editor.toggle(int(editor.listedCodes().indexOf(QStringLiteral("A1"))));
        testing::child<QComboBox>(&editor, "CmbGnlx")->setCurrentIndex(1);
        editor.toggle(int(editor.listedCodes().indexOf(QStringLiteral("S2"))));
        // A1 started at 0 and S2 at 1, and each was toggled under a different category. One save
        // has to write both, which shows that pending changes outlive a switch of the list.
        QVERIFY(editor.save());
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("设置成功")});
        QCOMPARE(right(home.db(), li, QStringLiteral("A1")).toInt(), 1);
        QCOMPARE(right(home.db(), li, QStringLiteral("S2")).toInt(), 0);
    }

    void revokedThenAssignedListSaved()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"),
                                         {{QStringLiteral("B1"), 1}, {QStringLiteral("B3"), 1}});
        // Here the user is handed over at construction, so chooseLogin() is not needed before
        // toggling.
        FrmUse editor(home.session(), admin::UserRef{li, QStringLiteral("li"), QStringLiteral("李一")});
        editor.toggle(int(editor.listedCodes().indexOf(QStringLiteral("B1"))));
        // Narrows the list to the assigned rights, judged by the unsaved state: B1 was revoked a
        // moment ago and disappears, B3 stays. The save must still write B1 as 0 although it is no
        // longer listed.
        testing::child<QPushButton>(&editor, "CmdLookSet")->click();
        QVERIFY(!editor.listedCodes().contains(QStringLiteral("B1")));
        QVERIFY(editor.listedCodes().contains(QStringLiteral("B3")));
        QVERIFY(editor.save());
        QCOMPARE(right(home.db(), li, QStringLiteral("B1")).toInt(), 0);
        QCOMPARE(right(home.db(), li, QStringLiteral("B3")).toInt(), 1);
    }

    void twoEditorsStayApart()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        const QVariant wu = home.addUser(QStringLiteral("wu"), QStringLiteral("吴二"), QStringLiteral("x"));
        Session other = home.session();
        // The second editor gets another database handle, as if it ran on a different workstation.
        other.db = home.otherWorkstation();
        FrmUse a(home.session(), admin::UserRef{li, QStringLiteral("li"), QStringLiteral("李一")});
        FrmUse b(other, admin::UserRef{wu, QStringLiteral("wu"), QStringLiteral("吴二")});
        // Both editors hold a pending change before either one saves. If the changes were kept in
        // shared state, D1 would end up with wu or D2 with li, which is why both codes are read
        // back for both users.
        a.toggle(int(a.listedCodes().indexOf(QStringLiteral("D1"))));
        b.toggle(int(b.listedCodes().indexOf(QStringLiteral("D2"))));
        QVERIFY(a.save());
        QVERIFY(b.save());
        QCOMPARE(right(home.db(), li, QStringLiteral("D1")).toInt(), 1);
        QCOMPARE(right(home.db(), li, QStringLiteral("D2")).toInt(), 0);
        QCOMPARE(right(home.db(), wu, QStringLiteral("D2")).toInt(), 1);
        QCOMPARE(right(home.db(), wu, QStringLiteral("D1")).toInt(), 0);
    }

    void unknownCatalogueCodeAndDeletedUser()
    {
        TestHome home;
        // Plants a catalogue row whose code is 口令, the name of the password column in 系统人员. Rights
        // are stored in columns named by their code, so toggling this one could overwrite the
        // hash.
        home.db().insert(QStringLiteral("权限设置"), {{QStringLiteral("界面编号"), QStringLiteral("口令")},
                                                    {QStringLiteral("界面名称"), QStringLiteral("坏行")}});
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        const QString hash = right(home.db(), li, QStringLiteral("口令")).toString();
        FrmUse editor(home.session(), admin::UserRef{li, QStringLiteral("li"), QStringLiteral("李一")});
        editor.toggle(int(editor.listedCodes().indexOf(QStringLiteral("口令"))));
        // The save succeeds as a whole but leaves the odd code out: the hash is unchanged and the
        // first message names the code.
        QVERIFY(editor.save());
        QCOMPARE(right(home.db(), li, QStringLiteral("口令")).toString(), hash);
        QVERIFY(msg::script::texts().first().contains(QStringLiteral("口令")));

        msg::script::clear();
        FrmUse late(home.session(), admin::UserRef{li, QStringLiteral("li"), QStringLiteral("李一")});
        // Gives the editor a pending change before the user disappears. Which right it is does not
        // matter, so the first row will do.
        late.toggle(0);
        home.otherWorkstation().exec(QStringLiteral("DELETE FROM 系统人员 WHERE id = ?"), {li});
        // An UPDATE on a deleted row changes nothing and raises no error. The editor has to notice
        // that and return false instead of announcing success.
        QVERIFY(!late.save());
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("该用户已不存在，权限未保存！")});
    }

    void failedPasswordStoreShowsTheError()
    {
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("old"));
        const Db db = home.db();
        // Makes the database itself refuse updates of users, while reading still works, so the
        // dialog gets past its own checks and fails at the write. PostgreSQL needs a separate
        // trigger function; SQLite takes the RAISE in the trigger body. The user was added
        // beforehand and is not affected.
        if (TestHome::isPostgres()) {
            db.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                   "LANGUAGE plpgsql"));
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 系统人员 FOR EACH ROW EXECUTE FUNCTION refuse()"));
        } else {
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 系统人员 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        FrmModifyPS dialog(home.session());
        dialog.show();
        testing::child<QLineEdit>(&dialog, "TxtUsername")->setText(QStringLiteral("li"));
        testing::child<QLineEdit>(&dialog, "TxtOldPs")->setText(QStringLiteral("old"));
        testing::child<QLineEdit>(&dialog, "TxtNewPs")->setText(QStringLiteral("n"));
        testing::child<QLineEdit>(&dialog, "TxtNewPs2")->setText(QStringLiteral("n"));
        testing::child<QPushButton>(&dialog, "CmdOk")->click();
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().startsWith(QStringLiteral("错误描述:")));
        // After the failure the dialog stays open with exactly one message shown, so the user can
        // try again.
        QVERIFY(dialog.isVisible());
    }

    void toolbarChoiceShownAtOnce()
    {
        TestHome home;
        const Session s = home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"));
        QPointer<MainFrm> main = MainFrm::showMain(s);
        // Hides the second toolbar first, so finding it visible after CmdOk proves that the dialog
        // brought it up.
        MainFrm::setToolbar2Visible(false);
        auto* dialog = qobject_cast<FrmSetTool*>(windows().open(QStringLiteral("FrmSetTool")));
        QVERIFY(dialog);
        // Box i stands for flag column i and is captioned by it.
        const QStringList& columns = schema::toolbarFlagColumns();
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(testing::child<QCheckBox>(dialog, QStringLiteral("Check1_%1").arg(i))->text(), columns[i]);
        testing::child<QCheckBox>(dialog, "Check1_2")->setChecked(true);
        testing::child<QCheckBox>(dialog, "Check1_5")->setChecked(true);
        testing::child<QCheckBox>(dialog, "Check1_5")->setChecked(false);
        testing::child<QPushButton>(dialog, "CmdOk")->click();
        QVERIFY(MainFrm::toolbar2Visible());
        // In the pairs used here box i governs button i + 4: box 2 was left ticked, so button 6
        // shows; box 5 was ticked and cleared again, so button 9 stays hidden.
        QVERIFY(main->toolButton(6)->isVisible());
        QVERIFY(!main->toolButton(9)->isVisible());
    }

    void backupMainRoad()
    {
        TestHome home;
        home.db();
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))));  // made by the backup
        FrmBack dialog(home.session());
        // The spy has to exist before the click, or a backup that ends quickly would go
        // unrecorded.
        QSignalSpy ended(&dialog, &FrmBack::backupEnded);
        testing::child<QPushButton>(&dialog, "mnuDBbackup")->click();
        // The end may be signalled during click() or later. wait() returns true just for a new
        // emission, so the count is looked at first; otherwise a backup that had already ended
        // would cost a minute and then fail.
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(msg::script::texts().size(), 2);
        QCOMPARE(msg::script::texts().first(), QStringLiteral("数据备份成功！"));
        QVERIFY(msg::script::texts().last().startsWith(QStringLiteral("数据备份文件存放路径:")));
        QVERIFY(QFile::exists(home.path(QStringLiteral("Backup/") + home.dbSettings().database + QStringLiteral(".BAK"))));
        QVERIFY(ownerOnly(home.path(QStringLiteral("Backup/") + home.dbSettings().database + QStringLiteral(".BAK"))));
    }

    void restoreAsksFirstThenAsksForALogin_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void restoreAsksFirstThenAsksForALogin()
    {
        QFETCH(bool, yes);
        TestHome home;
        // DD-1 goes in before the backup and DD-2 after it. The number of orders later tells the
        // outcome: 1 means the backup was restored, 2 means the data was left alone.
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-1")}});
        const QString file = admin::backupFile(home.dbSettings());
        QVERIFY(admin::BackupJob(home.dbSettings(), file).runToEnd());
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-2")}});
        // Read before the click, in the format the question uses, so the expected text names the
        // time of this backup file as it stood when the restore began.
        const QString made = QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const Session s = home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"));
        windows().setSession(s);
        // Held through a QPointer, because a finished restore closes the main window and may
        // delete it; the pointer then turns null instead of dangling.
        QPointer<MainFrm> main = startup::showMain(s);
        auto* dialog = new FrmBack(s, main);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QSignalSpy ended(dialog, &FrmBack::restoreEnded);
        QList<int> bar;  // what the progress bar showed
        connect(testing::child<QProgressBar>(dialog, "PrgRestore"), &QProgressBar::valueChanged, this,
                [&bar](int v) { bar << v; });
        // The answer is queued before the click, since the question is asked and answered while
        // the click is being handled.
        msg::script::answer(yes ? msg::Answer::Yes : msg::Answer::No);
        QVERIFY(testing::programGoesOnAfter([dialog] { testing::child<QPushButton>(dialog, "mnuDBrestore")->click(); }));

        // The question names the file and its time, says what is lost, and defaults to No.
        const msg::script::Shown asked = msg::script::shown().value(0);
        QCOMPARE(asked.text, QStringLiteral("将用备份文件恢复数据库：\n%1\n备份时间：%2\n\n"
                                            "恢复后，从备份到现在对数据库所做的一切修改都将丢失！\n"
                                            "（恢复前，程序会先把现在的数据另存一份备份。）\n\n确定要恢复吗？")
                                 .arg(QDir::toNativeSeparators(file), made));
        QCOMPARE(asked.icon, msg::Icon::Question);
        QCOMPARE(asked.buttons, msg::Buttons::YesNo);
        QVERIFY(asked.defaultNo);
        // Answering No must leave no trace: the question is the sole message, no restore is
        // signalled, both orders are still there and the main window stays up.
        if (!yes) {
            QCOMPARE(msg::script::texts().size(), 1);
            QCOMPARE(ended.count(), 0);
            QVERIFY(!dialog->restoring());
            QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 2);
            QVERIFY(main && main->isVisible());
            return;
        }
        // The restore runs off the window's thread: the bar shows how far it
        // is while the window answers, and the dialog stays until it ends.
        if (dialog->restoring()) {
            QVERIFY(testing::child<QProgressBar>(dialog, "PrgRestore")->isVisible());
            QVERIFY(!testing::child<QPushButton>(dialog, "mnuDBrestore")->isEnabled());
            dialog->reject();
            QVERIFY(dialog->isVisible());
        }
        // From here on the test reads the spy, the recorded bar values and the messages, not the
        // dialog, which may already have closed and deleted itself.
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        // valueChanged fires on a change of value, so more than two entries mean the bar moved in
        // steps, and the last must be near the end. On failure the number of entries is printed.
        QVERIFY2(bar.size() > 2 && bar.last() >= 98, qPrintable(QString::number(bar.size())));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 1);
        // Three messages in this order: the question, the result with the folder of the copy made
        // beforehand, and the request to log in again.
        QCOMPARE(msg::script::texts().size(), 3);
        QVERIFY2(msg::script::texts().at(1).startsWith(QStringLiteral("数据恢复成功！\n恢复前的数据已备份到：") +
                                                       QDir::toNativeSeparators(home.path(QStringLiteral("Backup/")))),
                 qPrintable(msg::script::texts().at(1)));
        QCOMPARE(msg::script::texts().at(2), QStringLiteral("用户和权限可能已经改变，请重新登录。"));
        // Everything is closed and the login asked for.
        QVERIFY(testing::openWindow<frmLogin>());
        // Either outcome will do: the main window was deleted and the pointer is null, or it still
        // exists but is hidden.
        QTRY_VERIFY(!main || !main->isVisible());
    }

    void restoreIsTheAdministratorsAlone()
    {
        // A user with every right, but not the administrator's login: 恢复
        // replaces everybody's data and is refused before anything is asked.
        TestHome home;
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-1")}});
        QVERIFY(admin::BackupJob(home.dbSettings(), admin::backupFile(home.dbSettings())).runToEnd());
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-2")}});
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        FrmBack dialog(home.session(QStringLiteral("li"), QStringLiteral("李一")));
        QSignalSpy ended(&dialog, &FrmBack::restoreEnded);
        testing::child<QPushButton>(&dialog, "mnuDBrestore")->click();
        // The refusal is the sole message, so no question came before it. No answer was queued for
        // one either.
        QCOMPARE(msg::script::texts(), QStringList{RefusedText});
        QVERIFY(!dialog.restoring());
        QCOMPARE(ended.count(), 0);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 2);
    }

    // A database name that is not a plain file name is refused on every
    // engine before a file name is formed: nothing is written, inside the
    // Backup folder or out of it, even where the server would dump it.
    void backupRefusesANameThatLeavesTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        // Seen from Backup, "x/../../esc" enters x, returns to Backup and climbs to the program
        // folder, so the file would be esc.BAK beside Backup. "../esc" gets there directly.
        QTest::newRow("climbs out") << "x/../../esc";
        QTest::newRow("parent") << "../esc";
        QTest::newRow("backslash") << "a\\esc";
        QTest::newRow("dots") << "..";
        QTest::newRow("drive") << "c:esc";
    }
    void backupRefusesANameThatLeavesTheFolder()
    {
        QFETCH(QString, name);
        TestHome home;
        home.db();
        // On PostgreSQL a database of that name is really created, so the failure has to come from
        // the check of the name and not from a missing database. The double quotes let the name
        // hold slashes and dots.
        if (TestHome::isPostgres())
            home.db().exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        // The name is changed in the shared settings after the home's own database is in use and
        // before the dialog is built.
        modMain::DbSettings.DbName = name;
        FrmBack dialog(home.session());
        QSignalSpy ended(&dialog, &FrmBack::backupEnded);
        testing::child<QPushButton>(&dialog, "mnuDBbackup")->click();
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        // Dropped before the comparisons: a failed QCOMPARE leaves the function at once, and the
        // database would stay on the server. FORCE ends sessions that are still connected to it.
        if (TestHome::isPostgres())
            home.db().exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(msg::script::texts(),
                 QStringList{QStringLiteral("数据备份失败！请检查数据库是否正在打开！\n数据库名“%1”不能用作备份文件名：不能含有路径分隔符或“..”。").arg(name)});
        QVERIFY(testing::child<QPushButton>(&dialog, "mnuDBbackup")->isEnabled());
        // The trailing star also catches partly written files with a further suffix, and hidden
        // files and subfolders are searched too.
        QDirIterator written(home.dir(), {QStringLiteral("*.BAK*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
        QVERIFY(!QFileInfo::exists(QFileInfo(home.dir()).absolutePath() + QStringLiteral("/esc.BAK")));
        // The folder itself must not appear, so the refusal comes before the step that creates it.
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))));
    }

    void repairFindsAndDeletes()
    {
        TestHome home;
        const Db db = home.db();
        // Three rows: 备注 is left unset in A and B and filled in C, and B also has CK set to 1. A
        // search for an empty 备注 therefore finds A and B.
        db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("A")}});
        db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("B")}, {QStringLiteral("CK"), 1}});
        db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("C")}, {QStringLiteral("备注"), QStringLiteral("x")}});
        FrmErr repair(home.session(QStringLiteral("admin")));
        // The condition 空值 stays chosen whichever table is chosen.
        testing::child<QRadioButton>(&repair, "Opt2")->setChecked(true);
        // Radio buttons under one parent exclude each other unless they are grouped, so the table
        // choice and the condition need separate groups. Otherwise choosing Opt2 would clear
        // OptTj1.
        QVERIFY(!testing::child<QRadioButton>(&repair, "Opt1")->isChecked());
        QVERIFY(testing::child<QRadioButton>(&repair, "OptTj1")->isChecked());
        testing::child<QRadioButton>(&repair, "Opt1")->setChecked(true);
        QVERIFY(testing::child<QRadioButton>(&repair, "OptTj1")->isChecked());
        // Pasted into a query, this text would match all the rows. It is no field name, so find()
        // reports no count and deletion stays disabled.
        testing::child<QComboBox>(&repair, "TxtTj")->setEditText(QStringLiteral("备注 IS NULL OR 1=1"));
        repair.find();
        QCOMPARE(testing::child<QLabel>(&repair, "LabPrint")->text(), QStringLiteral("提示："));
        QVERIFY(!testing::child<QPushButton>(&repair, "CmdDelete")->isEnabled());
        testing::child<QComboBox>(&repair, "TxtTj")->setEditText(QStringLiteral("备注"));
        repair.find();
        QCOMPARE(testing::child<QLabel>(&repair, "LabPrint")->text(), QStringLiteral("提示：共找到2条符合条件的数据！"));
        QVERIFY(testing::child<QPushButton>(&repair, "CmdDelete")->isEnabled());
        // The list shows the found rows, not their row identity.
        auto* list = testing::child<DataGrid>(&repair, "DG1");
        QCOMPARE(list->model()->rowCount(), 2);
        const int id = list->columnOf(QStringLiteral("id"));
        QVERIFY(id < 0 || list->isColumnHidden(id));
        msg::script::answer(msg::Answer::Yes);
        repair.deleteFound();
        QCOMPARE(msg::script::texts().first(), QStringLiteral("共发现2条数据,确实要全部删除吗？"));
        // Removing both found rows would leave 1 of 3, but 2 remain, so one of the found rows is
        // spared. A and B differ in CK, which is 1 for B.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账")).toInt(), 2);
    }

    void calculator_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("message");
        // A typed number is shown as that number.
        QTest::newRow("point zero") << QStringList{"1", ".", "0", "5"} << "15" << "";
        QTest::newRow("point digit") << QStringList{"1", ".", "5"} << "1.5" << "";
        QTest::newRow("point alone") << QStringList{"."} << "0." << "";
        QTest::newRow("leading zeros") << QStringList{"0", "0", "7"} << "7" << "";
        QTest::newRow("zeros only") << QStringList{"0", "0"} << "0" << "";
        QTest::newRow("fifteen digits") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5"}
                                        << "123456789012345" << "";
        // Numbers are shown with fifteen significant digits. 1234567890123456 has sixteen, so it
        // is rounded and switches to exponent form, while the row above still fits.
        QTest::newRow("sixteen digits") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6"}
                                        << "1.23456789012346E+15" << "";
        QTest::newRow("digit after a sign change") << QStringList{"4", "+/-", "2"} << "-42" << "";
        // A digit typed after a result is appended to it: 2 * 3 gives 6, and 0 makes it 60 instead
        // of starting a new number.
        QTest::newRow("digit after a result") << QStringList{"2", "*", "3", "=", "0"} << "60" << "";
        QTest::newRow("divide by zero") << QStringList{"7", "/", "0", "="} << "0" << "除数不能为零";
        QTest::newRow("root") << QStringList{"9", "Sqrt"} << "3" << "";
        // An invalid input gives a message and leaves the number in the display, here -4.
        QTest::newRow("root of negative") << QStringList{"4", "+/-", "Sqrt"} << "-4" << "函数的输入无效";
        // Angles are in degrees: the arcsine of 1 is 90, and in the next row the arccosine of -1
        // is 180.
        QTest::newRow("sin inv") << QStringList{"1", "Sin inv"} << "90" << "";
        QTest::newRow("cos inv") << QStringList{"1", "+/-", "Cos inv"} << "180" << "";
        QTest::newRow("cos inv 2") << QStringList{"2", "Cos inv"} << "2" << "函数的输入无效";
        // The second = adds the first operand again, not the second: 5 + 3 gives 8, then 8 + 5
        // gives 13.
        QTest::newRow("repeat") << QStringList{"5", "+", "3", "=", "="} << "13" << "";
        QTest::newRow("no operator") << QStringList{"4", "="} << "4" << "";
        QTest::newRow("third") << QStringList{"1", "/", "3", "="} << "0.333333333333333" << "";
    }
    void calculator()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, display);
        QFETCH(QString, message);
        Calculator c;
        QString last;
        // Keeps the last message that was not empty, so an error in the middle of a sequence is
        // still seen if later keys report nothing.
        for (const QString& k : keys)
            if (const QString m = c.press(k); !m.isEmpty())
                last = m;
        QCOMPARE(last, message);
        QCOMPARE(c.display(), display);
    }
    // The same table drives the bare calculator and its window, so a row added above is tested
    // through both.
    void calculatorWindow_data() { calculator_data(); }
    void calculatorWindow()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, display);
        QFETCH(QString, message);
        msg::script::clear();
        TestHome home;
        Frmjsq w(home.session());
        w.show();
        QCOMPARE(testing::child<QLineEdit>(&w, "Text1")->text(), QString());
        for (const QString& k : keys) {
            QPushButton* b = w.button(k);
            QVERIFY2(b, qPrintable(k));
            // Scientific keys need "Mode"; the inverse ones "Shift" too.
            if (!b->isVisible() && !w.scientific())
                w.button(QStringLiteral("Mode"))->click();
            // Mode is skipped once scientific() is true, because another click could switch it
            // back. A key still hidden after that needs Shift as well, as "Sin inv" does.
            if (!b->isVisible())
                w.button(QStringLiteral("Shift"))->click();
            QVERIFY2(b->isVisible(), qPrintable(k));
            b->click();
        }
        QCOMPARE(testing::child<QLineEdit>(&w, "Text1")->text(), display);
        // The window turns the calculator's message into a box titled 出错. Sequences without a
        // message must not open one.
        if (message.isEmpty()) {
            QVERIFY(msg::script::shown().isEmpty());
        } else {
            QCOMPARE(msg::script::texts(), QStringList{message});
            QCOMPARE(msg::script::shown().first().caption, QStringLiteral("出错"));
        }
    }

    void passwordChangeThroughTheDialog_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("emptied");
        // An empty focus marks the row that succeeds; the others name the field that must have the
        // cursor after the refusal.
        QTest::addColumn<QString>("focus");
        QTest::newRow("unknown user") << "nobody" << "old" << "n" << "n" << "用户名错误，请重新录入！"
                                      << QStringList{"TxtUsername"} << "TxtUsername";
        QTest::newRow("wrong password") << "li" << "olds" << "n" << "n" << "密码错误，请重新录入！"
                                        << QStringList{"TxtOldPs"} << "TxtOldPs";
        // The two new passwords are compared as typed, so "n " and "n" count as different.
        QTest::newRow("new ones differ") << "li" << "old" << "n " << "n" << "新密码不一致，请重新录入！"
                                         << QStringList{"TxtNewPs", "TxtNewPs2"} << "TxtNewPs";
        // Blanks around the login and the old password are ignored. The new password "n " passes
        // because both entries match exactly, and the stored hash then verifies against "n",
        // without the blank.
        QTest::newRow("changed") << " li " << " old " << "n " << "n " << "密码修改成功！" << QStringList{} << "";
    }
    void passwordChangeThroughTheDialog()
    {
        QFETCH(QString, user);
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(QStringList, emptied);
        QFETCH(QString, focus);
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("old"));
        auto* dialog = new FrmModifyPS(home.session());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // On success the dialog closes and deletes itself, so it is watched through a QPointer and
        // not through the raw pointer.
        QPointer<FrmModifyPS> alive = dialog;
        dialog->show();
        testing::child<QLineEdit>(dialog, "TxtUsername")->setText(user);
        testing::child<QLineEdit>(dialog, "TxtOldPs")->setText(old);
        testing::child<QLineEdit>(dialog, "TxtNewPs")->setText(typed);
        testing::child<QLineEdit>(dialog, "TxtNewPs2")->setText(again);
        testing::child<QPushButton>(dialog, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{message});
        const QString hash = right(home.db(), li, QStringLiteral("口令")).toString();
        if (focus.isEmpty()) {
            QCOMPARE(msg::script::shown().first().icon, msg::Icon::Information);
            QTRY_VERIFY(!alive || !alive->isVisible());
            QVERIFY(passwords::verify(hash, QStringLiteral("n")));
            return;
        }
        QCOMPARE(msg::script::shown().first().icon, msg::Icon::Critical);
        // After a refusal the old password must still be the stored one.
        QVERIFY(passwords::verify(hash, QStringLiteral("old")));
        QVERIFY(dialog->isVisible());
        // Checked both ways: the named fields are empty, and the remaining ones keep what was
        // typed, so the user need not enter them again.
        for (QLineEdit* b : dialog->findChildren<QLineEdit*>())
            QCOMPARE(b->text().isEmpty(), emptied.contains(b->objectName()));
        // focusWidget() reports the dialog's own focus child even when the window is not active,
        // as can happen in a test run.
        QCOMPARE(dialog->focusWidget()->objectName(), focus);
        dialog->close();
    }

    void databaseCheckWithoutDsysSaysSoOnce()
    {
        TestHome home;
        FrmDatabaseSet check(home.session(QStringLiteral("admin")));
        // Points Dsys at a database that does not exist, so the connection fails while the home's
        // own database keeps working.
        check.setDsys(admin::dsysSettings(home.dbSettings(), QStringLiteral("cc_no_such_db")));
        check.show();
        testing::child<QCheckBox>(&check, "Check1")->setChecked(true);
        const QString prefix = QStringLiteral("无法连接数据库Dsys：");
        testing::child<QPushButton>(&check, "LblOK")->click();
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().startsWith(prefix));
        // The text has to be longer than the prefix, so a reason for the failure follows it.
        QVERIFY(msg::script::texts().first().size() > prefix.size());
        QCOMPARE(testing::child<QListWidget>(&check, "List2")->count(), 0);
        // Clearing the ticked tables: the same single message.
        msg::script::clear();
        msg::script::answer(msg::Answer::Yes);
        testing::child<QPushButton>(&check, "LblDelete")->click();
        // The first message is the question answered with Yes, the second the failed connection.
        QCOMPARE(msg::script::shown().size(), 2);
        QVERIFY(msg::script::texts().last().startsWith(prefix));
    }

    void aboutBoxShowsTheSystemFacts()
    {
        TestHome home;
        frmAbout about(home.session());
        about.show();
        // The version is written out here, so this line has to change together with the version
        // the program shows.
        QCOMPARE(testing::child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("版本 3.2.0"));
        testing::child<QPushButton>(&about, "cmdSysInfo")->click();
        QCOMPARE(msg::script::shown().size(), 1);
        const QString facts = msg::script::texts().first();
        // Each fact is taken from Qt at run time, so the test holds on other machines. The last
        // one names the engine the test runs on.
        for (const QString& fact : {QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                                    QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()),
                                    TestHome::isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")})
            QVERIFY2(facts.contains(fact), qPrintable(fact));
        QVERIFY(about.isVisible());
    }

    // Last: the program really ends in its second half.
    void exitDialogWithoutDsysAssKeepsTheProgram()
    {
        TestHome home;
        auto* dialog = new FrmUnload(home.session());
        dialog->show();
        // A precondition: with the file already in place, the first half would not meet the
        // missing-file case.
        QVERIFY(!QFile::exists(programPath(QStringLiteral("Dsys.ASS"))));
        QVERIFY(testing::programGoesOnAfter([dialog] { testing::child<QPushButton>(dialog, "CmdBackUp")->click(); }));
        QCOMPARE(msg::script::shown().size(), 1);
        QVERIFY(msg::script::texts().first().contains(QStringLiteral("Dsys.ASS")));
        QVERIFY(dialog->isVisible());
        QVERIFY(!QFile::exists(programPath(QStringLiteral("Backup/dbbackup.DBS"))));

        // With the file there: copied into the backup's own folder (made
        // now), readable by the owner only whatever the source allows, and
        // the program ends.
        QFile source(programPath(QStringLiteral("Dsys.ASS")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("dsys");
        // Closed before the click, so the four bytes are on disk when the program copies the file.
        source.close();
        QVERIFY(source.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther));
        // The same click now gives the opposite result: programGoesOnAfter() returns false because
        // the program ends.
        QVERIFY(!testing::programGoesOnAfter([dialog] { testing::child<QPushButton>(dialog, "CmdBackUp")->click(); }));
        QFile copy(programPath(QStringLiteral("Backup/dbbackup.DBS")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("dsys"));
        QVERIFY(ownerOnly(copy.fileName()));
        // On a case-sensitive file system this catches a copy that went to a folder with the
        // lower-case spelling.
        QVERIFY(!QFileInfo::exists(programPath(QStringLiteral("backup"))));
        // The copy must be the sole file, hidden ones included, so no temporary file is left
        // behind.
        QCOMPARE(QDir(programPath(QStringLiteral("Backup"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("dbbackup.DBS")});
    }
};

// Creates the QApplication that the widgets need and runs the slots. The class is declared in a
// .cpp file with Q_OBJECT, so its generated code has to be included below.
QTEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
