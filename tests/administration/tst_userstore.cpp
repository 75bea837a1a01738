// Users on the engine under test: adding a user (refusals, the stored hash,
// every right 0, two workstations adding one login at once), deleting one
// (never the administrator), changing a password, saving rights by the row's
// identity, and the shortcut-button choice of a user.
#include <QtTest>

#include <QFile>

#include <thread>

#include "administration/UserStore.h"
#include "core/Bootstrap.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "schema/Rights.h"
#include "support/TestHome.h"

using namespace cc;
using namespace cc::admin;
using testing::TestHome;

namespace {

// Blanks around the stored login and its case are ignored, so rows holding "li" and " LI " both
// count. The login passed in is not trimmed here, so callers pass it bare.
int users(const Db& db, const QString& login)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员 WHERE upper(TRIM(用户名)) = upper(?)"), {login}).toInt();
}

// Matches the login exactly, unlike users(). Finding "wang" after " wang " was added therefore
// shows that the login was stored trimmed.
QVariantMap userRow(const Db& db, const QString& login)
{
    return db.firstRow(QStringLiteral("SELECT * FROM 系统人员 WHERE 用户名 = ?"), {login});
}

// Makes every UPDATE of 系统人员 fail, as a refusing server would.
void refuseUpdates(const Db& db)
{
    // A PostgreSQL trigger can only call a function, so one is created first; SQLite takes the
    // refusal in the trigger's own body. Only UPDATE is refused on either engine, so rows can
    // still be added and read.
    if (TestHome::isPostgres()) {
        db.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                               "LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 系统人员 FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 系统人员 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
}

}  // namespace

// Qt Test runs each private slot as a test and feeds a slot X from X_data, once for each data row.
// Each test builds its own TestHome and adds the users it needs, so no test relies on rows left by
// another.
class TestUserStore : public QObject {
    Q_OBJECT
private slots:
    // The rows are read against the one user that addRefusals() adds, login "li" with the name 李一.
    // Each row breaks a single rule, so its message can have only one cause: "used name" brings
    // the free login "li2", and only the name, equal once its blanks are trimmed, can be refused.
    void addRefusals_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty login") << "  " << "李四" << "请输入登录名！";
        QTest::newRow("empty name") << "li2" << " " << "请输入用户姓名！";
        QTest::newRow("upper case") << "LI" << "李四" << "此登录名已经存在！";
        QTest::newRow("blanks") << " li " << "李四" << "此登录名已经存在！";
        QTest::newRow("used name") << "li2" << " 李一 " << "此用户姓名已经存在！";
    }
    void addRefusals()
    {
        QFETCH(QString, login);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        // Counted rather than written as a number, because the table already holds the
        // administrator besides the user added above.
        const int before = home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt();
        QCOMPARE(addUser(home.db(), {login, name, QStringLiteral("职员"), QStringLiteral("pw")}), message);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt(), before);
    }

    void addStoresHashAndNoRights()
    {
        TestHome home;
        // An empty string is the answer for success; a refusal returns its message. Login, name
        // and password carry outer blanks here, and the checks below look for all three without
        // them.
        QCOMPARE(addUser(home.db(), {QStringLiteral(" wang "), QStringLiteral(" 王五 "), QStringLiteral("会计"),
                                     QStringLiteral(" secret ")}),
                 QString());
        const QVariantMap row = userRow(home.db(), QStringLiteral("wang"));
        QCOMPARE(row.value(QStringLiteral("姓名")).toString(), QStringLiteral("王五"));
        QVERIFY(row.value(QStringLiteral("口令")).toString().startsWith(QStringLiteral("$argon2id$")));
        // Argon2 salts each hash, so the stored text differs from run to run and can only be
        // checked through verify().
        QVERIFY(passwords::verify(row.value(QStringLiteral("口令")).toString(), QStringLiteral("secret")));
        for (const QString& code : schema::allRightsCodes())
            QCOMPARE(row.value(code).toInt(), 0);
        // An empty password stays allowed.
        QCOMPARE(addUser(home.db(), {QStringLiteral("zhao"), QStringLiteral("赵六"), {}, {}}), QString());
        QVERIFY(passwords::verify(userRow(home.db(), QStringLiteral("zhao")).value(QStringLiteral("口令")).toString(), {}));
    }

    // Runs addUser() on two connections at once. Whichever thread comes first, one must succeed
    // and the other must get the ordinary refusal rather than a database error.
    void twoWorkstationsAddOneLogin()
    {
        TestHome home;
        home.db();
        QString answers[2];
        // Each thread opens a connection under its own name and writes only its own element of
        // answers, so no lock is needed; the array is read after both joins. The display names
        // differ, 孙0 and 孙1, so that only the login can clash.
        auto add = [&](int i) {
            const QString name = QStringLiteral("cc:test-add%1").arg(i);
            try {
                Db db = Db::openSeparate(home.dbSettings(), name);
                answers[i] = addUser(db, {QStringLiteral("sun"), QStringLiteral("孙%1").arg(i), {}, QStringLiteral("p")});
            } catch (const DbError& e) {
                // An exception that leaves a thread's function ends the whole process. Kept as an
                // answer, it fails the comparison below and shows its text.
                answers[i] = e.description();
            }
            // Reached after success and failure alike, and only once db has gone out of scope with
            // the try block.
            Db::close(name);
        };
        std::thread a(add, 0), b(add, 1);
        a.join();
        b.join();
        QCOMPARE(users(home.db(), QStringLiteral("sun")), 1);
        QStringList got{answers[0], answers[1]};
        // Which thread wins is not fixed. Sorting puts the empty answer of the winner first, so
        // one expected list fits both outcomes.
        got.sort();
        QCOMPARE(got, (QStringList{QString(), QStringLiteral("此登录名已经存在！")}));
    }

    // The two users share login and name, so only the id can tell them apart. The helper
    // home.addUser() accepts such a twin, which addUser() would refuse.
    void deleteByIdNeverTheAdministrator()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        const QVariant twin = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        QCOMPARE(deleteUser(home.db(), twin), QString());
        QCOMPARE(users(home.db(), QStringLiteral("li")), 1);
        // The count alone would also be 1 if the wrong twin had gone; this shows that the
        // remaining row is the first one.
        QVERIFY(home.db().scalar(QStringLiteral("SELECT id FROM 系统人员 WHERE id = ?"), {li}).isValid());
        const QVariant admin = home.db().scalar(QStringLiteral("SELECT id FROM 系统人员 WHERE 用户名 = ?"), {AdminLoginName()});
        QCOMPARE(deleteUser(home.db(), admin), QStringLiteral("不能删除系统管理员！"));
        QCOMPARE(users(home.db(), AdminLoginName()), 1);
    }

    // The column nowVerifies is always tried on the user "li", whichever login the row changes.
    // That is why "another user" expects Changed and still "old": the password of "wu" changes and
    // that of "li" must not.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("nowVerifies");
        const int ok = int(PasswordChange::Changed);
        QTest::newRow("changed") << "li" << "old" << "neu" << "neu" << ok << "neu";
        QTest::newRow("login with blanks") << " li " << "old" << "neu" << "neu" << ok << "neu";
        QTest::newRow("current with blanks") << "li" << " old " << "neu" << "neu" << ok << "neu";
        QTest::newRow("blank in both new") << "li" << "old" << "neu " << "neu " << ok << "neu";
        // The two entries are compared before blanks are trimmed: "neu " and "neu" would be equal
        // afterwards, yet the answer is Mismatch. In the row above both are "neu ", so they match
        // and "neu" is what gets stored.
        QTest::newRow("blank in one new") << "li" << "old" << "neu " << "neu" << int(PasswordChange::Mismatch) << "old";
        QTest::newRow("unknown login") << "nobody" << "old" << "n" << "n" << int(PasswordChange::UnknownUser) << "old";
        QTest::newRow("wrong current") << "li" << "bad" << "n" << "n" << int(PasswordChange::WrongPassword) << "old";
        QTest::newRow("another user") << "wu" << "wu-pw" << "n" << "n" << ok << "old";
    }
    void passwordChange()
    {
        QFETCH(QString, login);
        QFETCH(QString, current);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(int, result);
        QFETCH(QString, nowVerifies);
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("old"));
        home.addUser(QStringLiteral("wu"), QStringLiteral("吴二"), QStringLiteral("wu-pw"));
        QCOMPARE(int(changePassword(home.db(), login, current, new1, new2)), result);
        QVERIFY(passwords::verify(userRow(home.db(), QStringLiteral("li")).value(QStringLiteral("口令")).toString(), nowVerifies));
    }

    // A store that fails must reach the caller as a DbError, not as one of the PasswordChange
    // results, and must leave the old password valid. The current password given is right and the
    // new ones agree, so the refused UPDATE is the only thing that can fail.
    void failedPasswordStoreThrows()
    {
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("old"));
        refuseUpdates(home.db());
        QVERIFY_THROWS_EXCEPTION(DbError, changePassword(home.db(), QStringLiteral("li"), QStringLiteral("old"),
                                                         QStringLiteral("n"), QStringLiteral("n")));
        QVERIFY(passwords::verify(userRow(home.db(), QStringLiteral("li")).value(QStringLiteral("口令")).toString(),
                                  QStringLiteral("old")));
    }

    void administratorPasswordFileGoes()
    {
        TestHome home;
        home.db();
        QFile f(adminPasswordFile());
        // The file stays empty because only its existence is tested.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("old"));
        // A change by an ordinary user must leave the file alone; only the administrator's own
        // change below removes it.
        changePassword(home.db(), QStringLiteral("li"), QStringLiteral("old"), QStringLiteral("n"), QStringLiteral("n"));
        QVERIFY(QFile::exists(adminPasswordFile()));
        QCOMPARE(changePassword(home.db(), AdminLoginName(), testing::AdminPassword, QStringLiteral("n"), QStringLiteral("n")),
                 PasswordChange::Changed);
        QVERIFY(!QFile::exists(adminPasswordFile()));
    }

    void rightsSavedByIdentity()
    {
        TestHome home;
        // The rights start opposite to what is saved later, A1 going from 0 to 1 and S2 from 1 to
        // 0, so both setting and clearing are seen.
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"),
                                         {{QStringLiteral("A1"), 0}, {QStringLiteral("S2"), 1}});
        const QVariant twin = home.addUser(QStringLiteral("li2"), QStringLiteral("李一"), QStringLiteral("x"));
        // readRights() gives no value for a user who is gone, as rightsOfAUserDeletedMeanwhile()
        // checks, so it may be dereferenced only while the row exists.
        const QVariantMap before = *readRights(home.db(), li);
        QCOMPARE(before.value(QStringLiteral("S2")).toInt(), 1);
        const RightsSaved saved = saveRights(home.db(), li, {{QStringLiteral("A1"), 1}, {QStringLiteral("S2"), 0}});
        QVERIFY(!saved.userGone && saved.skipped.isEmpty());
        QCOMPARE(readRights(home.db(), li)->value(QStringLiteral("A1")).toInt(), 1);
        QCOMPARE(readRights(home.db(), li)->value(QStringLiteral("S2")).toInt(), 0);
        // The other row of the same display name is untouched.
        QCOMPARE(readRights(home.db(), twin)->value(QStringLiteral("A1")).toInt(), 0);
    }

    // The keys of the map name columns of the user's row, among which the password also stands. A
    // key that is no right must be left out and reported in skipped, while the valid B1 beside it
    // is still saved.
    void rightsNeverReachOtherColumns()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        const QString hash = userRow(home.db(), QStringLiteral("li")).value(QStringLiteral("口令")).toString();
        const RightsSaved saved = saveRights(home.db(), li, {{QStringLiteral("口令"), 1}, {QStringLiteral("B1"), 1}});
        QCOMPARE(saved.skipped, QStringList{QStringLiteral("口令")});
        QCOMPARE(userRow(home.db(), QStringLiteral("li")).value(QStringLiteral("口令")).toString(), hash);
        QCOMPARE(readRights(home.db(), li)->value(QStringLiteral("B1")).toInt(), 1);
    }

    void rightsOfAUserDeletedMeanwhile()
    {
        TestHome home;
        const QVariant li = home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        home.otherWorkstation().exec(QStringLiteral("DELETE FROM 系统人员 WHERE id = ?"), {li});
        QVERIFY(saveRights(home.db(), li, {{QStringLiteral("A1"), 1}}).userGone);
        // With an empty map there is no right to write, yet the missing user must still be
        // reported.
        QVERIFY(saveRights(home.db(), li, {}).userGone);
        QVERIFY(!readRights(home.db(), li));
    }

    void toolbarChoice()
    {
        TestHome home;
        // The position in the list picks the column: flags[i] belongs to
        // toolbarFlagColumns().at(i), so the loop below expects 1 at index 3 and 0 at the other
        // 19.
        QList<bool> flags(20, false);
        flags[3] = true;
        // Only the outer blanks are dropped: " 李 一 " is stored as "李 一", with the inner blank
        // kept, and the exact lookup below depends on that.
        storeToolbarChoice(home.db(), QStringLiteral(" 李 一 "), flags);
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM 自定义工具栏 WHERE 使用者 = ?"), {QStringLiteral("李 一")});
        QCOMPARE(row.value(QStringLiteral("使用者")).toString(), QStringLiteral("李 一"));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(row.value(schema::toolbarFlagColumns().at(i)).toInt(), i == 3 ? 1 : 0);
        // The same name with other blanks keeps its one row.
        flags[3] = false;
        storeToolbarChoice(home.db(), QStringLiteral("李 一"), flags);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 自定义工具栏 WHERE TRIM(使用者) = ?"), {QStringLiteral("李 一")}).toInt(), 1);
        // The name is trimmed on reading too. Flag 3 being false again shows that the second store
        // replaced the row's values.
        QCOMPARE(readToolbarChoice(home.db(), QStringLiteral("李 一 ")), QList<bool>(20, false));
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display. The .moc include
// below is needed because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_userstore.moc"
