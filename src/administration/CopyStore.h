#pragma once
// Copying a whole database into the configured one, from any engine to any
// engine (SQLite, PostgreSQL, SQL Server through ODBC): how a firm moves from
// its SQL Server to the embedded database on one PC or to PostgreSQL on a
// server. The source may be in this program's layout or in the earlier
// program's (whose copy is adopted at the next start, core/Adoption.h).
//
// - The target must be empty: no rows beyond what a new database starts
//   with (its administrator, the rights catalogue, the categories, ...).
//   Otherwise nothing is done.
// - All or nothing: the target's tables are replaced in one transaction on
//   the target; a failure or 取消 rolls it back, the target as it was.
// - The source is read in one transaction of its own, so that the copy is
//   of one moment.
// - Afterwards the rows and the sums of the amount columns (numbers with a
//   fraction) of every table are compared between the source and the copy
//   before the commit; a difference undoes the copy.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "core/Db.h"

namespace cc::admin {

struct CopiedTable {
    QString table;
    qint64 sourceRows = 0;
    qint64 copyRows = 0;
    QList<QPair<QString, double>> sourceSums;
    QList<QPair<QString, double>> copySums;
    bool same() const;
};

struct CopyOutcome {
    bool copied = false;
    bool cancelled = false;
    // Why nothing was copied (the target kept as it was).
    QString failure;
    // Every table with its rows and sums in the source and in the copy.
    QList<CopiedTable> tables;
    // The source was in the earlier program's layout: its copy is adopted at the next start.
    bool earlierLayout = false;
    // The comparison as lines of text (also what the command line prints).
    QStringList comparison() const;
};

// Why the target cannot take a copy (it holds rows), or the empty text.
QString whyNotEmpty(const Db& target);

struct CopyProgress {
    qint64 rowsDone = 0;
    qint64 rowsTotal = 0;
    QString table;
};

// Copies source into target; both connections belong to the calling thread
// (a worker: the copy of a million rows takes minutes). progress is called
// after each batch of rows; cancel is looked at as often.
CopyOutcome copyDatabase(const Db& source, const Db& target, const std::function<void(const CopyProgress&)>& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

// The same from settings: opens both on the calling thread and closes them again.
CopyOutcome copyDatabase(const ConnectionSettings& source, const ConnectionSettings& target,
                         const std::function<void(const CopyProgress&)>& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

}  // namespace cc::admin
