#pragma once
// This workstation in the working tables that every workstation shares.
//
// - name(): the host name, unless set (tests, a second workstation in one
//   process). Two programs with one host name share it, so no working table
//   keys its rows by it.
// - runs: the print table of the cash journal (帐单) and the attendance
//   summary (工时汇总) key their rows by a run (their 工作站 column): one
//   window's print or summary, made with newRun(). Each run has one row in
//   工作批次 with the time it was begun or last renewed by the database's
//   clock (Db::clockSeconds), never by a workstation's: a PC whose date is
//   wrong neither ages the others' runs nor has its own aged. The window
//   renews its run while it is open (RenewEveryMs), so only the runs of
//   windows closed without ending them, or of programs that ended, grow a
//   day old; beginRun() deletes those with their rows.

#include <QString>

namespace cc {
class Db;
}

namespace cc::workstation {

QString name();
// Empty: the host name again.
void setName(const QString& key);

// The column of a working table that holds the run of a row.
inline const QString RunColumn = QStringLiteral("工作站");
// A run not renewed for this long is stale.
constexpr int StaleSeconds = 24 * 60 * 60;
// How often an open window renews its run.
constexpr int RenewEveryMs = 10 * 60 * 1000;

// A key for one run: random, so that no two runs share one, not even those
// of two programs with one host name (two program folders on one computer, a
// terminal server, cloned PCs).
QString newRun();
// Registers the run of table as begun now (renewed when it is registered
// already) and deletes the stale runs of table with their rows. Run it in
// the transaction that fills the run.
void beginRun(const Db& db, const QString& table, const QString& run);
// The run's window is still open: its time is renewed. False when the run
// is not registered (ended, or never begun).
bool renewRun(const Db& db, const QString& run);
// Deletes the run's rows of table and its registration.
void endRun(const Db& db, const QString& table, const QString& run);

}  // namespace cc::workstation
