// scripts/test.sh as a newcomer runs it: it says what it does, step by step,
// and stops the PostgreSQL server it started, never one that ran before nor
// one that did not start. The packages, the build and the Debian package are
// stood in for, so that only the script's own steps and a real server of its
// own (on a port of this test) run.
// engine-independent
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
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
        writeScript(root_.filePath(QStringLiteral("scripts/package.sh")), "echo \"(package${*:+ $*})\"\n");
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
        env_.remove(QStringLiteral("CI"));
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
        QTest::addColumn<bool>("underCi");  // CI installs the package it made
        QTest::newRow("server started by the script") << false << false << false;
        QTest::newRow("tests fail") << false << true << false;
        QTest::newRow("server ran before") << true << false << false;
        QTest::newRow("under CI") << false << false << true;
    }
    void testScriptSaysWhatItDoes()
    {
        QFETCH(bool, ranBefore);
        QFETCH(bool, testsFail);
        QFETCH(bool, underCi);
        if (ranBefore) {
            const Run started = run(QStringLiteral("scripts/test-pg.sh"));
            QVERIFY2(started.exitCode == 0, qPrintable(started.output));
            QVERIFY(serverRuns());
        }
        if (testsFail)
            env_.insert(QStringLiteral("CTEST_FAILS"), QStringLiteral("1"));
        if (underCi)
            env_.insert(QStringLiteral("CI"), QStringLiteral("true"));
        const Run r = run(QStringLiteral("scripts/test.sh"), {QStringLiteral("-R"), QStringLiteral("startup")});
        env_.remove(QStringLiteral("CTEST_FAILS"));
        env_.remove(QStringLiteral("CI"));
        QVERIFY2(r.exitCode == (testsFail ? 1 : 0), qPrintable(r.output));

        const QString port = QString::number(port_);
        const QString build = root_.filePath(QStringLiteral("build"));
        QStringList steps{
            QStringLiteral("== Checking the Debian packages the program and the tests need"),
            QStringLiteral("(packages checked)"),
            QStringLiteral("== Building the program, the tests and the benchmarks into ") + build,
            QStringLiteral("   A first build takes a few minutes."),
            QStringLiteral("(built)"),
            underCi ? QStringLiteral("(package --install)") : QStringLiteral("(package)"),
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

    // Another program holds the port: the server does not start, the script
    // shows what this start wrote to the server's log (not what earlier
    // runs wrote), stops nothing and runs no test.
    void serverThatDidNotStartIsNotStopped()
    {
        if (!QFileInfo::exists(dataFolder_ + QStringLiteral("/PG_VERSION"))) {
            const Run made = run(QStringLiteral("scripts/test-pg.sh"));
            QVERIFY2(made.exitCode == 0, qPrintable(made.output));
            QCOMPARE(run(QStringLiteral("scripts/test-pg.sh"), {QStringLiteral("stop")}).exitCode, 0);
        }
        {
            QFile log(dataFolder_ + QStringLiteral("/server.log"));
            QVERIFY(log.open(QIODevice::Append));
            log.write("LOG:  a line of an earlier run\n");
        }
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, quint16(port_)));

        const Run r = run(QStringLiteral("scripts/test.sh"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.output.contains(QStringLiteral("PostgreSQL did not start; what it wrote to %1/server.log:").arg(dataFolder_)),
                 qPrintable(r.output));
        QVERIFY2(r.output.contains(QStringLiteral("Address already in use")), qPrintable(r.output));
        QVERIFY2(!r.output.contains(QStringLiteral("an earlier run")), qPrintable(r.output));
        QVERIFY2(!r.output.contains(QStringLiteral("Stopping")), qPrintable(r.output));
        QVERIFY2(!r.output.contains(QStringLiteral("(ctest")), qPrintable(r.output));
        QVERIFY(!QFileInfo::exists(dataFolder_ + QStringLiteral("/postmaster.pid")));
    }
};

QTEST_GUILESS_MAIN(TestScripts)
#include "tst_scripts.moc"
