// Several program instances starting together on a folder whose embedded
// database does not exist yet: each one opens it (the first creates it and
// switches it to WAL) and none of them fails with "database is locked".
// Real processes, as the instances are (engine-independent: SQLite only).
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "core/Db.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"

using namespace cc;

namespace {

const QString OpenArgument = QStringLiteral("--open-embedded-database");
const ConnectionSettings Embedded{QStringLiteral("sqlite"), {}, {}, QStringLiteral("pet_data")};

// What each started instance does: open the folder's database and say how it went.
int openAsAnInstance(const QString& folder)
{
    passwords::useFastHashingForTests(true);
    setProgramFolder(folder);
    try {
        Db::openSeparate(Embedded, QStringLiteral("instance"));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace

class TestStartRace : public QObject {
    Q_OBJECT
private slots:
    void instancesStartingTogetherAllOpenTheNewDatabase()
    {
        QTemporaryDir keys;
        qputenv("CHENGCHUAN_MACHINE_KEY", keys.filePath(QStringLiteral("machine.key")).toUtf8());
        qputenv("CHENGCHUAN_ADMIN_PASSWORD", "admin-pw");
        constexpr int Rounds = 8;
        constexpr int Instances = 12;
        for (int round = 0; round < Rounds; ++round) {
            QTemporaryDir folder;
            QList<QProcess*> started;
            for (int i = 0; i < Instances; ++i) {
                auto* p = new QProcess(this);
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QCoreApplication::applicationFilePath(), {OpenArgument, folder.path()});
                started << p;
            }
            int failed = 0;
            for (QProcess* p : started) {
                QVERIFY(p->waitForFinished(60000));
                if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
                    ++failed;
                delete p;
            }
            QCOMPARE(failed, 0);
            setProgramFolder(folder.path());
            {
                const Db db = Db::openSeparate(Embedded, QStringLiteral("check-%1").arg(round));
                QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt(), 1);
                QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("wal"));
            }
            Db::closeAll();
        }
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == OpenArgument)
        return openAsAnInstance(QString::fromLocal8Bit(argv[2]));
    TestStartRace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startrace.moc"
