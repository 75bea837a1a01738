/*
 * Moves database work off the calling thread in three ways: short reads queue on one shared worker
 * thread, a long job gets its own thread, and a read of many parts is spread over several lanes
 * while the caller waits. Each such thread clones the caller's connection by name, because Qt ties
 * a connection to the thread that made it. Results of the first two come back as queued calls
 * through the application object. Worker's counters, guarded by its mutex, cover these two, and
 * settle() waits on them before delivering. Where available() refuses, the work runs at once on
 * the caller's connection.
 */
#include "core/BackgroundRead.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cc {

namespace {

// The one worker thread and its connections, one per window connection
// read for, closed whenever no read is waiting (so a database can be
// dropped or a file removed once the program stops asking).
class Worker {
public:
    static Worker& instance()
    {
        // The object is never deleted; its thread is ended by the routine registered here, which
        // Qt runs when the application object is destroyed.
        static Worker* w = [] {
            auto* made = new Worker;
            qAddPostRoutine([] { Worker::instance().stop(); });
            return made;
        }();
        return *w;
    }

    void post(std::function<void()> job)
    {
        {
            QMutexLocker lock(&mutex_);
            // Counted before the job is queued, so a waitIdle() straight after post() already
            // waits for it.
            ++pending_;
            if (!thread_) {
                thread_ = new QThread;
                thread_->setObjectName(QStringLiteral("cc-background-read"));
                context_ = new QObject;
                context_->moveToThread(thread_);
                thread_->start();
            }
        }
        // context_ lives on the worker thread, so these queued calls run there one at a time, in
        // the order posted.
        QMetaObject::invokeMethod(context_, [this, job = std::move(job)] {
            job();
            bool idle = false;
            {
                QMutexLocker lock(&mutex_);
                // This job is still counted, so 1 means none waits behind it. Of three reads
                // posted together, the first two see 3 and 2 and keep the connections open; the
                // third sees 1 and closes them.
                idle = pending_ == 1;
            }
            if (idle)
                closeConnections();
            {
                QMutexLocker lock(&mutex_);
                // Lowered after the connections are closed, so the worker holds no database open
                // once waitIdle() returns.
                --pending_;
                if (pending_ + longRuns_ == 0)
                    done_.wakeAll();
            }
        }, Qt::QueuedConnection);
    }

    // A long job on a thread of its own counts as waiting too, but not for
    // the worker's own connections, which close whenever the worker is idle.
    void began()
    {
        QMutexLocker lock(&mutex_);
        ++longRuns_;
    }
    void ended()
    {
        QMutexLocker lock(&mutex_);
        --longRuns_;
        if (pending_ + longRuns_ == 0)
            done_.wakeAll();
    }

    // Reaches 0 once the results are queued for the main thread, which can be before they are
    // delivered there.
    int pending()
    {
        QMutexLocker lock(&mutex_);
        return pending_ + longRuns_;
    }

    void waitIdle()
    {
        QMutexLocker lock(&mutex_);
        while (pending_ + longRuns_ > 0)
            done_.wait(&mutex_);
    }

    // The worker's own connection to the database behind a window connection.
    QSqlDatabase connectionFor(const QString& source)
    {
        const QString name = QStringLiteral("cc:background:") + source;
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                return db;
        } else {
            QSqlDatabase::cloneDatabase(source, name);
            opened_ << name;
        }
        // A failed open is not thrown: the closed connection is returned and readOn() answers with
        // ok false. The next read finds the name registered and tries to open it again.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid() && !db.isOpen())
            db.open();
        return db;
    }

private:
    void closeConnections()
    {
        for (const QString& name : std::as_const(opened_)) {
            {
                // The handle must be gone before removeDatabase(), which needs a connection no
                // QSqlDatabase object still refers to; hence the inner block.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        opened_.clear();
    }

    void stop()
    {
        if (!thread_)
            return;
        // The order matters: the jobs run out, the thread's event loop ends and is waited for, and
        // only then can context_ be deleted, since nothing runs on it any more.
        waitIdle();
        thread_->quit();
        thread_->wait();
        delete context_;
        delete thread_;
        thread_ = nullptr;
        context_ = nullptr;
    }

    QMutex mutex_;
    QWaitCondition done_;
    int pending_ = 0;   // reads posted to the worker and not finished
    int longRuns_ = 0;  // long jobs on threads of their own, not finished
    QThread* thread_ = nullptr;
    QObject* context_ = nullptr;
    QStringList opened_;  // used on the worker thread only
};

BackgroundRead::Result readOn(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    BackgroundRead::Result r;
    if (!db.isOpen())
        return r;
    QSqlQuery q(db);
    // Rows are read once from first to last, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& p : params)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok)
        return r;
    // Taken before the first row, so a result without rows still carries its column names.
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i)
        r.names << rec.fieldName(i);
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        r.rows << row;
    }
    r.ok = true;
    return r;
}

}  // namespace

bool BackgroundRead::available(const Db& db)
{
    if (!db.isValid() || db.inTransaction())
        return false;
    if (db.engine() == Engine::Sqlite) {
        // A database in memory is the connection's own: nobody else sees it.
        const QString file = db.qdb().databaseName();
        return !file.isEmpty() && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file::memory:"));
    }
    return true;
}

void BackgroundRead::start(const Db& db, const QString& sql, const QVariantList& params, QObject* receiver,
                           std::function<void(const Result&)> done, std::function<bool()> wanted)
{
    if (!available(db)) {
        Result r;
        // On this path done is called before start() returns, and wanted is not asked.
        try {
            QSqlQuery q = db.query(sql, params);
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                r.names << rec.fieldName(i);
            while (q.next()) {
                QVector<QVariant> row(rec.count());
                for (int i = 0; i < rec.count(); ++i)
                    row[i] = q.value(i);
                r.rows << row;
            }
            r.ok = true;
        } catch (const DbError&) {
            // Drops names and rows read before the failure, so the caller gets an empty result
            // with ok false.
            r = {};
        }
        if (done)
            done(r);
        return;
    }
    const QString source = db.connectionName();
    // The receiver is looked at on its own thread only: the result goes to
    // the application object, which hands it on when the receiver is still there.
    QPointer<QObject> to = receiver;
    Worker::instance().post([source, sql, params, to, done = std::move(done), wanted = std::move(wanted)] {
        // Asked when the job's turn comes rather than when it is posted, so a read overtaken in
        // the queue costs no query.
        if (wanted && !wanted())
            return;
        Result r = readOn(Worker::instance().connectionFor(source), sql, params);
        // Queued before the job returns and thus before the worker lowers its count; settle()
        // relies on finding the delivery already posted.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [to, done, r = std::move(r)] {
            if (to && done)
                done(r);
        }, Qt::QueuedConnection);
    });
}

void BackgroundRead::run(const Db& db, QObject* receiver, std::function<void(const Db&)> job, std::function<void()> done)
{
    if (!available(db)) {
        job(db);
        if (done)
            done();
        return;
    }
    static std::atomic<quint64> runs{0};
    const QString source = db.connectionName();
    // A number per run keeps two jobs on the same source from sharing, and so replacing, one
    // connection name.
    const QString name = QStringLiteral("cc:long:%1").arg(++runs);
    const Engine engine = db.engine();
    QPointer<QObject> to = receiver;
    Worker& w = Worker::instance();
    // Counted before the thread starts, so pending() and settle() see the job at once.
    w.began();
    QThread* thread = QThread::create([db, source, name, engine, to, job = std::move(job), done = std::move(done)] {
        bool ran = false;
        {
            QSqlDatabase::cloneDatabase(source, name);
            QSqlDatabase conn = QSqlDatabase::database(name, true);
            if (conn.isOpen()) {
                job(Db(conn, engine));
                ran = true;
            }
            conn.close();
        }
        // The clone is closed and removed before done is posted, so done never meets the job's own
        // connection still open.
        QSqlDatabase::removeDatabase(name);
        if (ran) {
            post(to, done);
        } else {
            // No connection of its own opened (the server refused one more):
            // the job runs on the calling thread with its connection instead,
            // so it tells its own failure or does its work, never "done"
            // without having run.
            post(to, [db, job, done] {
                job(db);
                if (done)
                    done();
            });
        }
        // Comes after post() for the same reason as in start(): when the count reaches 0, the step
        // is already queued.
        Worker::instance().ended();
    });
    thread->setObjectName(QStringLiteral("cc-long-read"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool BackgroundRead::readParts(const Db& db, int count, int lanes, const std::function<void(const Db&, int)>& part,
                               const std::function<bool(int)>& finished)
{
    if (!available(db) || lanes <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i) {
            part(db, i);
            if (!finished(i))
                return false;
        }
        return true;
    }
    static std::atomic<quint64> reads{0};
    const QString source = db.connectionName();
    const Engine engine = db.engine();
    std::mutex m;
    std::condition_variable told;
    std::deque<int> done;
    std::exception_ptr error;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    auto lane = [&](const QString& name) {
        {
            QSqlDatabase::cloneDatabase(source, name);
            QSqlDatabase conn = QSqlDatabase::database(name, true);
            try {
                if (!conn.isOpen())
                    throw DbError(conn.lastError().text(), conn.lastError().nativeErrorCode());
                const Db own(conn, engine);
                // Each lane takes the next unread part from the shared counter, so a slow part
                // holds up only its own lane. Parts can therefore finish out of order, and
                // finished(i) is called in the order they are done.
                for (int i = next++; i < count && !stop; i = next++) {
                    part(own, i);
                    const std::lock_guard<std::mutex> l(m);
                    done.push_back(i);
                    told.notify_one();
                }
            } catch (...) {
                const std::lock_guard<std::mutex> l(m);
                // Only the first failure is kept; stop then keeps the other lanes from taking
                // further parts.
                if (!error)
                    error = std::current_exception();
                stop = true;
                told.notify_one();
            }
            conn.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::vector<std::thread> threads;
    // No more threads than parts: 8 lanes for 3 parts start 3.
    for (int t = 0; t < std::min(lanes, count); ++t)
        threads.emplace_back(lane, QStringLiteral("cc:parts:%1").arg(++reads));
    // The lanes use this function's locals by reference, so every way out after they start must
    // join them first.
    auto joined = [&] {
        stop = true;
        for (std::thread& t : threads)
            t.join();
    };
    bool whole = true;
    try {
        for (int n = 0; n < count;) {
            std::unique_lock<std::mutex> l(m);
            told.wait(l, [&] { return !done.empty() || error; });
            // A failure goes before parts already done: their finished() calls are dropped.
            if (error)
                break;
            const int i = done.front();
            done.pop_front();
            // Released so the lanes can report further parts while finished() runs.
            l.unlock();
            ++n;
            if (!finished(i)) {
                whole = false;
                break;
            }
        }
    } catch (...) {
        joined();
        throw;
    }
    joined();
    if (error)
        std::rethrow_exception(error);
    return whole;
}

void BackgroundRead::post(const QPointer<QObject>& to, std::function<void()> step)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [to, step = std::move(step)] {
        if (to && step)
            step();
    }, Qt::QueuedConnection);
}

int BackgroundRead::pending() { return Worker::instance().pending(); }

void BackgroundRead::settle()
{
    // Wait first, then deliver: the other way round, results queued during the wait would stay
    // undelivered.
    Worker::instance().waitIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace cc
