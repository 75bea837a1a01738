// scripts/test.sh as a newcomer runs it: it says what it does, step by step,
// and stops the PostgreSQL server it started, never one that ran before.
// The packages and the build are stood in for, so that only the script's own
// steps and a real server of its own (on a port of this test) run.
// engine-independent
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString Source = QStringLiteral(CC_SOURCE_DIR);

void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#!/usr/bin/env bash\n" + body);
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
}

// What the script hands ctest as its number of jobs.
QString processors()
{
    QProcess p;
    p.start(QStringLiteral("nproc"), {});
    p.waitForFinished();
    return QString::fromUtf8(p.readAll()).trimmed();
}

struct Run {
    int exitCode = -1;
    QString output;
};

}  // namespace

class TestScripts : public QObject {
    Q_OBJECT
private:
    QTemporaryDir root_;
    QString dataFolder_;
    int port_ = 0;
    QProcessEnvironment env_;

    Run run(const QString& script, const QStringList& args = {})
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{root_.filePath(script)} + args);
        if (!p.waitForFinished(120000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }
    bool serverRuns() { return run(QStringLiteral("scripts/test-pg.sh"), {QStringLiteral("running")}).exitCode == 0; }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/postgresql")))
            QSKIP("PostgreSQL is not installed");
        QVERIFY(root_.isValid());
        QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("scripts"))));
        QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("bin"))));
        QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("build"))));
        for (const char* name : {"scripts/test.sh", "scripts/test-pg.sh"})
            QVERIFY(QFile::copy(Source + QLatin1Char('/') + QLatin1String(name), root_.filePath(QLatin1String(name))));
        writeScript(root_.filePath(QStringLiteral("scripts/install-deps.sh")), "echo '(packages checked)'\n");
        writeScript(root_.filePath(QStringLiteral("scripts/build.sh")), "echo '(built)'\n");
        // ctest as it would be run; CTEST_FAILS makes it fail as a failing test would.
        writeScript(root_.filePath(QStringLiteral("bin/ctest")), "echo \"(ctest $*)\"; [ -z \"${CTEST_FAILS:-}\" ]\n");
        // A port and a data folder of this test alone, beside the shared test
        // server; the port below the range the system hands out to the
        // client side of connections, so that no test's connection holds it.
        port_ = 25000 + int(QCoreApplication::applicationPid() % 5000);
        dataFolder_ = QDir::tempPath() + QStringLiteral("/cc-scripts-test-%1").arg(QCoreApplication::applicationPid());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("PATH"), root_.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env_.value(QStringLiteral("PATH")));
        env_.insert(QStringLiteral("CC_PG_PORT"), QString::number(port_));
        env_.insert(QStringLiteral("CC_PG_DIR"), dataFolder_);
        env_.insert(QStringLiteral("BUILD_DIR"), root_.filePath(QStringLiteral("build")));
        env_.remove(QStringLiteral("CTEST_FAILS"));
        QVERIFY2(!serverRuns(), "the test's port is taken");
    }

    void cleanupTestCase()
    {
        if (dataFolder_.isEmpty())
            return;
        if (serverRuns())
            run(QStringLiteral("scripts/test-pg.sh"), {QStringLiteral("stop")});
        QDir(dataFolder_).removeRecursively();
    }

    void testScriptSaysWhatItDoes_data()
    {
        QTest::addColumn<bool>("ranBefore");
        QTest::addColumn<bool>("testsFail");
        QTest::newRow("server started by the script") << false << false;
        QTest::newRow("tests fail") << false << true;
        QTest::newRow("server ran before") << true << false;
    }
    void testScriptSaysWhatItDoes()
    {
        QFETCH(bool, ranBefore);
        QFETCH(bool, testsFail);
        if (ranBefore) {
            const Run started = run(QStringLiteral("scripts/test-pg.sh"));
            QVERIFY2(started.exitCode == 0, qPrintable(started.output));
            QVERIFY(serverRuns());
        }
        if (testsFail)
            env_.insert(QStringLiteral("CTEST_FAILS"), QStringLiteral("1"));
        const Run r = run(QStringLiteral("scripts/test.sh"), {QStringLiteral("-R"), QStringLiteral("startup")});
        env_.remove(QStringLiteral("CTEST_FAILS"));
        QVERIFY2(r.exitCode == (testsFail ? 1 : 0), qPrintable(r.output));

        const QString port = QString::number(port_);
        const QString build = root_.filePath(QStringLiteral("build"));
        QStringList steps{
            QStringLiteral("== Checking the Debian packages the program and the tests need"),
            QStringLiteral("(packages checked)"),
            QStringLiteral("== Building the program, the tests and the benchmarks into ") + build,
            QStringLiteral("   A first build takes a few minutes."),
            QStringLiteral("(built)"),
        };
        if (ranBefore) {
            steps << QStringLiteral("== A PostgreSQL server already runs on 127.0.0.1:%1: the tests use it and leave it running").arg(port);
        } else {
            steps << QStringLiteral("== Starting PostgreSQL on 127.0.0.1:%1 (data folder %2, log %2/server.log)").arg(port, dataFolder_);
        }
        steps << QStringLiteral("== Running every test on SQLite and on PostgreSQL (127.0.0.1:%1) with ctest in %2").arg(port, build)
              << QStringLiteral("(ctest --output-on-failure -j%1 -R startup)").arg(processors());
        if (!ranBefore)
            steps << QStringLiteral("== Stopping the PostgreSQL server on 127.0.0.1:%1 (data folder %2)").arg(port, dataFolder_);
        // The data folder is made once, by the first run.
        QStringList lines = r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("== Making a PostgreSQL data folder")); });
        for (int i = 0; i < std::max(lines.size(), steps.size()); ++i)
            QCOMPARE(lines.value(i), steps.value(i));

        QCOMPARE(serverRuns(), ranBefore);
        if (ranBefore)
            QCOMPARE(run(QStringLiteral("scripts/test-pg.sh"), {QStringLiteral("stop")}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestScripts)
#include "tst_scripts.moc"
