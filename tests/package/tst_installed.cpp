// The program as its Debian package installs it (scripts/package.sh
// --install, as CI runs it): the menu entry with the program's name and icon,
// the copy command,
// files only under /usr and /etc (removing the package leaves every program
// folder alone), and a first start, headless, on a new program folder up to
// the login: the user's own folder, --home and CHENGCHUAN_HOME, each laid out
// as a build's folder is. Skipped where the package is not installed.
// engine-independent
#include <QtTest>

#include <QImage>
#include <QProcess>

#include "core/ProgramFolder.h"

namespace {

const QString Program = QStringLiteral("/usr/bin/chengchuan-erp");
const QString Shipped = QStringLiteral("/usr/share/chengchuan-erp");

QString dpkgQuery(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("dpkg-query"), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The files below a folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

}  // namespace

class TestInstalled : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString status = dpkgQuery({QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("chengchuan-erp")});
        if (status != QStringLiteral("install ok installed"))
            QSKIP("the package chengchuan-erp is not installed (scripts/package.sh --install installs it)");
    }

    void menuEntryAndFiles()
    {
        QFile entry(QStringLiteral("/usr/share/applications/chengchuan-erp.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=澄川ERP管理系统", "Exec=chengchuan-erp",
                                 "Icon=chengchuan-erp", "Terminal=false"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        const QImage icon(QStringLiteral("/usr/share/icons/hicolor/64x64/apps/chengchuan-erp.png"));
        QCOMPARE(icon.size(), QSize(64, 64));

        // dpkg removes only what the package lists: nothing in a home folder.
        const QStringList files =
            dpkgQuery({QStringLiteral("-L"), QStringLiteral("chengchuan-erp")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(files.contains(Program));
        for (const QString& f : files)
            QVERIFY2(f == QStringLiteral("/.") || f.startsWith(QStringLiteral("/usr/")) || f == QStringLiteral("/usr") ||
                         f.startsWith(QStringLiteral("/etc")),
                     qPrintable(f));
    }

    // The administrator's copy command is installed beside the program and
    // answers a wrong call with its usage.
    void copyCommandInstalled()
    {
        QProcess copy;
        copy.start(QStringLiteral("/usr/bin/chengchuan-copydb"), {});
        QVERIFY2(copy.waitForFinished(30000), qPrintable(copy.errorString()));
        QCOMPARE(copy.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(copy.readAllStandardError()).contains(QStringLiteral("chengchuan-copydb")));
    }

    void firstStartReachesTheLogin_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the user's own folder") << "user";
        QTest::newRow("--home") << "argument";
        QTest::newRow("CHENGCHUAN_HOME") << "variable";
    }
    void firstStartReachesTheLogin()
    {
        QFETCH(QString, how);
        if (how == QStringLiteral("user") && !cc::systemProgramFolder(cc::SystemSettingsFile).isEmpty())
            QSKIP("this computer names one program folder for all users");
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QString userFolder = home + QStringLiteral("/.local/share/chengchuan-erp");
        const QString named = root.filePath(QStringLiteral("公司/erp"));
        const QString folder = how == QStringLiteral("user") ? userFolder : named;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"CHENGCHUAN_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "CHENGCHUAN_MACHINE_KEY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("chengchuan.startup.info=true"));
        env.insert(QStringLiteral("CHENGCHUAN_ADMIN_PASSWORD"), QStringLiteral("first-pw"));
        QStringList arguments;
        if (how == QStringLiteral("argument"))
            arguments << QStringLiteral("--home") << named;
        if (how == QStringLiteral("variable"))
            env.insert(QStringLiteral("CHENGCHUAN_HOME"), named);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(Program, arguments);
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QString said;
        QDeadlineTimer deadline(60000);
        while (!said.contains(QStringLiteral("login window open")) && program.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            program.waitForReadyRead(200);
            said += QString::fromUtf8(program.readAll());
        }
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        said += QString::fromUtf8(program.readAll());
        QVERIFY2(running && said.contains(QStringLiteral("login window open")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("program folder ") + folder), qPrintable(said));

        // Laid out as a build's folder is: every shipped file, the default
        // Setup.ini among them, and the embedded database made.
        const QStringList shipped = filesBelow(Shipped);
        QVERIFY(shipped.contains(QStringLiteral("Setup.ini")));
        QVERIFY(shipped.contains(QStringLiteral("Backup/README.txt")));
        for (const QString& f : shipped)
            QCOMPARE(contents(folder + QLatin1Char('/') + f), contents(Shipped + QLatin1Char('/') + f));
        QVERIFY(QFileInfo(folder + QStringLiteral("/pet_data.db")).size() > 0);
        if (how != QStringLiteral("user"))
            QVERIFY(!QFileInfo::exists(userFolder));
    }
};

QTEST_GUILESS_MAIN(TestInstalled)
#include "tst_installed.moc"
