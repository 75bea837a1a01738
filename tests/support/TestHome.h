#pragma once
// Test fixture: a temporary program folder with its own Setup.ini and a
// fresh database on the engine under test (CC_TEST_ENGINE = sqlite or pg).
// Core side only (no widget): windows' tests include support/TestWindows.h,
// which also scripts the message boxes for the whole test process.

#include <QTemporaryDir>

#include <functional>

#include "core/Db.h"
#include "core/Session.h"

namespace testing {

// The administrator password every test database starts with.
inline const QString AdminPassword = QStringLiteral("admin-pw");

class TestHome {
public:
    // Creates the folder and, with a database, points DbSettings at it.
    explicit TestHome(bool connect = true);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    static schema::Engine engine();
    static bool isPostgres() { return engine() == schema::Engine::Postgres; }

    QString dir() const { return dir_.path(); }
    QString path(const QString& relative) const;
    // Settings of the test database (fresh for this fixture).
    const cc::ConnectionSettings& dbSettings() const { return spec_; }
    // Writes Setup.ini naming the test database (password in clear text).
    void writeSetupIni(const QStringList& extraLines = {}) const;
    // Writes Setup.ini with exactly these lines (CRLF, code page 936).
    void writeRawSetupIni(const QStringList& lines) const;
    // DbSettings <- dbSettings, ConnStr rebuilt.
    void connect() const;
    // The program's connection to the test database (tables created).
    cc::Db db() const;
    // Another workstation's connection to the same database.
    cc::Db otherWorkstation(const QString& name = QStringLiteral("other")) const;
    // Runs this test program once per argument list, all at the same time,
    // each as `program mode folder server user database arguments...` (a
    // program of its own on the test database, see programDb), and waits
    // for them; their exit codes in order (-1: crashed or still running
    // after two minutes).
    QList<int> runProgramsAtOnce(const QString& mode, const QList<QStringList>& arguments) const;
    // In such a program: the test database of the arguments after the mode
    // (folder, server, user, database), connected under the host name PC-01
    // that every such program shares; the remaining arguments in rest.
    static cc::Db programDb(const QStringList& afterMode, QStringList* rest);
    // The login context every window of a test is given: the program's
    // connection to the test database and no user, or the user of that login
    // name (and reviewer name) with the rights row stored for it.
    cc::Session session(const QString& login = {}, const QString& name = {}, const QString& reviewer = {}) const;
    // Adds a user; returns its id.
    QVariant addUser(const QString& login, const QString& name, const QString& password,
                     const QVariantMap& rights = {}) const;

private:
    QTemporaryDir dir_;
    cc::ConnectionSettings spec_;
    QString pgDatabase_;
};

// What the window side adds to every fixture: run once per process, and
// again whenever a fixture starts and ends (message scripts, photo state, windows).
struct FixtureHooks {
    std::function<void()> initProcess;
    std::function<void()> reset;
};
void setFixtureHooks(FixtureHooks hooks);

}  // namespace testing

// The main of a test file whose test starts copies of itself as programs
// (TestHome::runProgramsAtOnce): started with mode as its first argument it
// runs program(the arguments after the mode) and returns what that returns;
// otherwise it runs the tests of TestClass.
#define CC_TEST_MAIN_WITH_PROGRAM(TestClass, mode, program)          \
    int main(int argc, char* argv[])                                \
    {                                                               \
        QCoreApplication app(argc, argv);                           \
        const QStringList args = app.arguments();                   \
        if (args.size() > 1 && args.at(1) == (mode))                \
            return program(args.mid(2));                            \
        TestClass test;                                             \
        return QTest::qExec(&test, argc, argv);                     \
    }
