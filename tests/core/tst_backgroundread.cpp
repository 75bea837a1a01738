// A long job off the window's thread needs a connection of its own. When
// none can be opened (the server refuses one more, the file's folder is
// gone), the job still runs, on the asking thread with the asking
// connection: it then does its work or tells its own failure, and is never
// reported done without having run.
#include <QtTest>

#include <QDir>
#include <QThread>

#include "core/BackgroundRead.h"
#include "core/Db.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

class TestBackgroundRead : public QObject {
    Q_OBJECT
private slots:
    void aJobWithoutAConnectionOfItsOwnRunsOnTheAskingThread()
    {
        TestHome home;
        Db db = home.db();
        QString role;
        if (TestHome::isPostgres()) {
            // A role that may hold one connection: the job's own is refused.
            role = QStringLiteral("cc_one_%1").arg(QCoreApplication::applicationPid());
            db.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
            db.exec(QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 1").arg(role));
            ConnectionSettings one = home.dbSettings();
            one.user = role;
            db = Db::openSeparate(one, QStringLiteral("one"), false);
        } else {
            // The database file's folder is gone: the open connection reads
            // on, a new one cannot open the file.
            QVERIFY(QDir(home.dir()).removeRecursively());
        }
        QVERIFY(db.scalar(QStringLiteral("SELECT 1")).toInt() == 1);

        QObject receiver;
        QThread* ranOn = nullptr;
        QString ranWith;
        bool done = false;
        BackgroundRead::run(
            db, &receiver,
            [&](const Db& conn) {
                ranOn = QThread::currentThread();
                ranWith = conn.connectionName();
            },
            [&] { done = true; });
        QTRY_VERIFY(done);
        BackgroundRead::settle();
        QCOMPARE(ranOn, QThread::currentThread());
        QCOMPARE(ranWith, db.connectionName());

        if (!role.isEmpty()) {
            Db::close(QStringLiteral("one"));
            home.db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        }
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRead)
#include "tst_backgroundread.moc"
