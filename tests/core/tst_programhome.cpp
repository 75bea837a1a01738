// Where the program folder is (a build's, an installed program's per user or
// shared by the system-wide setting, --home, CHENGCHUAN_HOME) and how a new
// folder is laid out at its first start.
// engine-independent
#include <QtTest>

#include "core/ProgramFolder.h"

using namespace cc;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

}  // namespace

class TestProgramHome : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    QString at(const QString& relative) const { return root_.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        // A build's folder; an installed program (bin beside share/chengchuan-erp);
        // a bin folder of something else; system-wide settings.
        QVERIFY(QDir().mkpath(at(QStringLiteral("build"))));
        QVERIFY(QDir().mkpath(at(QStringLiteral("usr/bin"))));
        QVERIFY(QDir().mkpath(at(QStringLiteral("usr/share/chengchuan-erp"))));
        QVERIFY(QDir().mkpath(at(QStringLiteral("opt/bin"))));
        write(at(QStringLiteral("etc/shared.conf")),
              "# one folder for all users\n; ProgramFolder=/srv/old\n programfolder = /srv/erp/ \n");
        write(at(QStringLiteral("etc/commented.conf")), "# ProgramFolder=/srv/erp\n");
        write(at(QStringLiteral("etc/relative.conf")), "ProgramFolder=srv/erp\n");
    }

    void folderChosen_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("homeVariable");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");  // relative to the test's root unless absolute
        const QStringList none{QStringLiteral("chengchuan-erp")};
        const QStringList home{QStringLiteral("chengchuan-erp"), QStringLiteral("--home"), QStringLiteral("mine")};
        QTest::newRow("build") << "build" << none << "" << "etc/shared.conf" << "build";
        QTest::newRow("build, --home") << "build" << home << "" << "" << "mine";
        QTest::newRow("build, CHENGCHUAN_HOME") << "build" << none << "env" << "" << "env";
        QTest::newRow("--home before CHENGCHUAN_HOME") << "build" << home << "env" << "" << "mine";
        QTest::newRow("installed, per user") << "usr/bin" << none << "" << "etc/missing.conf" << "data/chengchuan-erp";
        QTest::newRow("installed, shared by the system") << "usr/bin" << none << "" << "etc/shared.conf" << "/srv/erp";
        QTest::newRow("installed, setting commented out")
            << "usr/bin" << none << "" << "etc/commented.conf" << "data/chengchuan-erp";
        QTest::newRow("installed, relative path ignored")
            << "usr/bin" << none << "" << "etc/relative.conf" << "data/chengchuan-erp";
        QTest::newRow("installed, CHENGCHUAN_HOME") << "usr/bin" << none << "env" << "etc/shared.conf" << "env";
        QTest::newRow("installed, --home") << "usr/bin" << home << "" << "etc/shared.conf" << "mine";
        QTest::newRow("a bin folder of another program") << "opt/bin" << none << "" << "etc/shared.conf" << "opt/bin";
    }
    void folderChosen()
    {
        QFETCH(QString, executable);
        QFETCH(QStringList, arguments);
        QFETCH(QString, homeVariable);
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        // Relative names on the command line and in the variable are taken
        // from the folder the program was started in.
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root_.path()));
        ProgramFolderSources sources;
        sources.arguments = arguments;
        sources.homeVariable = homeVariable;
        sources.executableFolder = at(executable);
        sources.systemSettingsFile = at(settings);
        sources.userDataFolder = at(QStringLiteral("data"));
        const QString chosen = chooseProgramFolder(sources);
        QVERIFY(QDir::setCurrent(started));
        QCOMPARE(chosen, QDir::isAbsolutePath(expected) ? expected : at(expected));
    }

    // A folder made at the first start is laid out as a build's folder is:
    // the default Setup.ini (the embedded database) and Backup/README.txt
    // beside the layouts and pictures. A folder that was there gets the
    // layouts and pictures only, and its settings are never touched.
    void newFolderLaidOutAsABuildsFolder_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::newRow("new folder") << false;
        QTest::newRow("folder that was there") << true;
    }
    void newFolderLaidOutAsABuildsFolder()
    {
        QFETCH(bool, existed);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("users/一个用户/chengchuan-erp"));
        if (existed)
            QVERIFY(QDir().mkpath(folder));
        setProgramFolder(folder);
        QCOMPARE(layOutProgramFolder(), QString());

        QCOMPARE(newFolderFiles(), (QStringList{QStringLiteral("Backup/README.txt"), QStringLiteral("Setup.ini")}));
        for (const QString& f : newFolderFiles())
            QCOMPARE(QFileInfo::exists(programPath(f)), !existed);
        if (!existed)
            QVERIFY(contents(programPath(QStringLiteral("Setup.ini"))).contains("Server Name=sqlite\r\n"));
        for (const QString& f : shippedFiles())
            QCOMPARE(contents(programPath(f)), contents(QStringLiteral(":/shipped/") + f));

        // The next start keeps the user's settings and brings back a layout
        // the user removed.
        write(programPath(QStringLiteral("Setup.ini")), "[Setup Information]\r\nServer Name=pg:db\r\n");
        QVERIFY(QFile::remove(programPath(QStringLiteral("CReport/客户资料.rpt"))));
        QCOMPARE(layOutProgramFolder(), QString());
        QCOMPARE(contents(programPath(QStringLiteral("Setup.ini"))), QByteArray("[Setup Information]\r\nServer Name=pg:db\r\n"));
        QVERIFY(QFileInfo::exists(programPath(QStringLiteral("CReport/客户资料.rpt"))));
        QCOMPARE(QFileInfo::exists(programPath(QStringLiteral("Backup/README.txt"))), !existed);
    }
};

QTEST_GUILESS_MAIN(TestProgramHome)
#include "tst_programhome.moc"
