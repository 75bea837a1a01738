#pragma once
// Statements read off the window's thread: on a connection of their own (a
// copy of the window's connection settings) in one worker thread, the result
// handed back to the asking object on its own thread. For what may take long
// at a million rows, a list's count, a filter's first page or its totals, so
// the window keeps answering keys while the database works.
//
// A read is not possible while the window's connection is inside a
// transaction (the worker would not see its rows) or on an embedded
// database in memory: start() then reads at once on the calling thread, so
// callers need no second way.
//
//     BackgroundRead::start(db, sql, params, this, [this](const BackgroundRead::Result& r) { ... });
//
// Tests and the benchmark wait for every read and its delivery with settle().

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

#include "core/Db.h"

namespace cc {

class BackgroundRead {
public:
    struct Result {
        // False when the read failed: the caller reads again on its own
        // thread, where the failure is told as every other one.
        bool ok = false;
        QStringList names;  // result columns as the driver names them
        QList<QVector<QVariant>> rows;
        QVariant first() const { return rows.isEmpty() ? QVariant() : rows.first().value(0); }
    };

    // Whether db's statements can be read on a connection of their own now.
    static bool available(const Db& db);
    // Reads sql with its bound values; done runs on receiver's thread with
    // the result, unless receiver has gone meanwhile. wanted (asked on the
    // worker thread just before reading, so it must be safe there) returning
    // false skips the read: a newer one has overtaken it, done is not called.
    static void start(const Db& db, const QString& sql, const QVariantList& params, QObject* receiver,
                      std::function<void(const Result&)> done, std::function<bool()> wanted = {});
    // A long job over many rows (a statistics run, the review of a long
    // list): job runs on a thread of its own with a connection of its own
    // (its writes in a transaction there), so it holds up neither the window
    // nor the other reads; done runs afterwards on receiver's
    // thread, unless receiver has gone. What job tells the window meanwhile
    // goes through post(). Where no connection of its own can read, job runs
    // at once on the calling thread with db; where one cannot be opened, job
    // runs afterwards on receiver's thread with db.
    static void run(const Db& db, QObject* receiver, std::function<void(const Db&)> job, std::function<void()> done);
    // A read of many parts (the sums of a statistics run over ranges of
    // ids): part(conn, i) reads part i, for i from 0 to count − 1, on up to
    // lanes connections of their own at once, each on a thread of its own;
    // after each part, finished(i) runs on the calling thread, which waits
    // meanwhile, and returning false there stops the read (the parts still
    // running are waited for, their results left). part must keep its
    // result where finished finds it. Where no connection of its own can
    // read, the parts are read one after another on db. Returns false when
    // stopped; a part's failure is thrown on the calling thread.
    static bool readParts(const Db& db, int count, int lanes, const std::function<void(const Db&, int)>& part,
                          const std::function<bool(int)>& finished);
    // Runs step on the program's main thread (from a job), unless to has gone.
    static void post(const QPointer<QObject>& to, std::function<void()> step);
    // Reads started and not yet handed back.
    static int pending();
    // Waits until every read started has finished and hands the results
    // back (tests, benchmark).
    static void settle();
};

}  // namespace cc
