#pragma once
// Adopting a database of the firm's earlier program in place: its tables (the
// layout of schema/EarlierLayout.h) are given what this program needs (row
// identities, the columns and defaults it added, its own tables, indexes and
// search tables, the version row) without losing a row or changing a value,
// and its users' passwords are carried over from the earlier transform into
// this program's hashes. Everything happens in one transaction: a database is
// either as it was or adopted, also when the program is killed meanwhile.
// Rows are taken as they come (empty required fields, trailing blanks, text
// in number columns, repeated numbers, amounts with float noise, dates with
// times, photos): what was found is told in a summary, table by table.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/Db.h"

namespace cc::adoption {

struct TableFinding {
    QString table;
    qint64 rows = 0;
};

struct Findings {
    // The earlier program's tables and no version table.
    bool earlier = false;
    // The known tables the database holds, with their rows.
    QList<TableFinding> tables;
    // Tables of the database that no record names: left as they are.
    QStringList others;
};

// What the database holds. Reads only.
Findings inspect(const Db& db);
// The question's list: one line per table with its rows, and the total.
QString foundText(const Findings& findings);

// What adoption found in and did to one table.
struct TableReport {
    QString table;
    qint64 rowsBefore = 0;
    qint64 rowsAfter = 0;
    // Amount columns (numbers with a fraction) and their sums before and after.
    QList<QPair<QString, double>> sumsBefore;
    QList<QPair<QString, double>> sumsAfter;
    QStringList did;    // what was added
    QStringList found;  // rows as they came
};

struct Report {
    QList<TableReport> tables;
    QStringList general;  // passwords, tables made, version
    // The summary text, table by table.
    QString text(const QString& heading) const;
};

// Adopts the database in one transaction under the schema lock. Counts and
// amount sums of every table are compared before the commit: a difference
// rolls everything back. Throws DbError (then nothing was changed), also
// when the database is not (or no longer) an earlier one. progress(done,
// total, table) is called before each table.
Report adopt(const Db& db, const std::function<void(int, int, const QString&)>& progress = {});

// The summary's file in the program folder: 数据库接管记录-<DataBaseName>.txt.
QString summaryFile(const ConnectionSettings& dbSettings);
// Writes the text there (UTF-8); false when it cannot be written.
bool writeSummary(const QString& file, const QString& text);

// The password of the earlier transform as this program stores it: the hash
// of the decoded password; where the earlier text does not decode to a
// password that encodes back to it, a hash of the earlier text marked as
// such (passwords::verify accepts the typed password whose earlier form it
// is). The empty text stays empty: nobody could log in with it before.
QString carriedPassword(const QString& earlierText);

}  // namespace cc::adoption
