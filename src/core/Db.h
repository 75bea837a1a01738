#pragma once
// The database layer: every statement of the program runs through here.
// Values always travel as bound parameters; identifiers come only from the
// program's own table records. Engines: SQLite (embedded, a file in the
// program folder), PostgreSQL (shared server) and SQL Server through ODBC.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <functional>

#include "schema/Schema.h"
#include "schema/Upgrades.h"

namespace cc {

using schema::Engine;

// A failed statement or connection: the description and native code that the
// error boxes show ("错误描述:" ... ";错误代码:" ...).
// The code of a DbError that refuses what was typed (a number that does not
// fit, a box left empty): its box shows the description alone.
inline const QString RefusedInputCode = QStringLiteral("CC-INPUT");
// The code of a DbError that ended a wait for another workstation (a row or
// number it holds, the SQLite file it writes) or a transaction this
// workstation left standing too long: nothing was written, the work may be
// tried again, and its box shows the description alone.
inline const QString BusyCode = QStringLiteral("CC-BUSY");
// What the user is told when another workstation held what this one waited for.
inline const QString BusyMessage = QStringLiteral("另一工作站正在处理，请稍后再试。本次操作未作任何改动。");
// What a workstation is told whose connection the server ended.
inline const QString LostMessage =
    QStringLiteral("与数据库服务器的连接曾经中断，本次操作未作任何改动，请重新操作。");
// What a workstation is told that stood still inside a transaction (asleep,
// stopped) longer than the database lets one hold others up.
inline const QString StalledMessage =
    QStringLiteral("本工作站停顿太久，数据库已撤销本次操作，未作任何改动。请重新操作。");

class DbError : public std::exception {
public:
    DbError(QString description, QString code = {});
    const char* what() const noexcept override { return utf8_.constData(); }
    const QString& description() const { return description_; }
    const QString& code() const { return code_; }
    // "错误描述:" + description + line break + ";错误代码:" + code; the
    // description alone for a refusal of what was typed (RefusedInputCode).
    QString boxText() const;

private:
    QString description_;
    QString code_;
    QByteArray utf8_;
};

// The four database settings, trimmed, and what they mean for the engine.
struct ConnectionSettings {
    QString server;
    QString user;
    QString password;
    QString database;

    Engine engine() const;  // "sqlite" any case; "pg:HOST[:PORT]"; else SQL Server
    QString pgHost() const;
    int pgPort() const;
    // The connection string in its fixed text form.
    QString connStr() const;
    // SQL Server through unixODBC, every value brace-quoted.
    QString odbcConnectString() const;
    // File of the embedded database: <program folder>/<name>.db (pet_data when empty).
    QString sqliteFile() const;
    // Why these settings cannot name a database, in a sentence for the user,
    // or the empty text: a PostgreSQL port that is not a number, an embedded
    // database name that is not a plain file name of the program folder.
    QString problem() const;
};

// How long a workstation may keep others waiting: a transaction left idle
// longer than idleSeconds is ended by the database (PostgreSQL; on the other
// engines the program rolls it back at its next statement), and a wait for
// a lock another workstation holds ends after lockSeconds with BusyMessage.
// The lock wait is longer than the idle limit, so that a waiter outlives a
// frozen workstation and then goes on.
struct WaitLimits {
    int idleSeconds = 30;
    int lockSeconds = 45;
    // SQLite cannot end another program's transaction: a writer waits this
    // long for the file, then is told BusyMessage.
    int busySeconds = 15;
};

class Db {
public:
    Db() = default;

    static WaitLimits waitLimits();
    // Other limits (tests); connections opened afterwards use them. A
    // default WaitLimits restores the program's.
    static void setWaitLimits(const WaitLimits& limits);

    // The connection for a connection string the program built (ConnStr);
    // opened on first use, with every known table created. Throws DbError.
    static Db forConnStr(const QString& connStr);
    // Registers the settings behind a connection string (done by its rebuild).
    static void registerConnStr(const ConnectionSettings& dbSettings);
    // A connection of its own under the given name (a second workstation in
    // tests, a connection test). Throws DbError when it cannot be opened.
    static Db openSeparate(const ConnectionSettings& dbSettings, const QString& connectionName, bool ensureTables = true);
    // Closes and forgets every connection (settings changed, tests).
    // Closes this thread's connections; a handle still held on one opens it
    // again at its next statement.
    static void closeAll();
    // While a restore replaces the database: this thread's connections
    // closed (true) and none of them opened again until false.
    static void closeAllForRestore(bool closed);
    static bool closedForRestore();
    static void close(const QString& connectionName);

    bool isValid() const { return db_.isValid(); }
    Engine engine() const { return engine_; }
    QSqlDatabase qdb() const { return db_; }
    QString connectionName() const { return db_.connectionName(); }

    // Runs a statement with bound values; throws DbError on failure.
    QSqlQuery query(const QString& sql, const QVariantList& params = {}) const;
    // Runs a statement and returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {}) const;
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // The first row as a map keyed by column name (as the table record spells it), or empty.
    QVariantMap firstRow(const QString& sql, const QVariantList& params = {}) const;
    QList<QVariantMap> rows(const QString& sql, const QVariantList& params = {}) const;
    // INSERT of the given values into a known table; returns the new row identity.
    QVariant insert(const QString& table, const QVariantMap& values) const;
    // The same for a table given by its record.
    QVariant insert(const schema::Table& table, const QVariantMap& values) const;

    // One transaction around body: committed when body returns, rolled back
    // (and the error passed on) when it throws. A non-empty numberLock takes
    // the database-wide lock for that kind of number first, so two
    // workstations never draw the same number. Nested calls join the outer one.
    void transaction(const std::function<void()>& body, const QString& numberLock = {}) const;
    // Whether a transaction() body is running on this connection now: a
    // failure there goes back to the caller, who tells the user after the
    // transaction has returned.
    bool inTransaction() const;
    // Whether a transaction() body is running now on any connection of this
    // thread (the message layer refuses boxes then).
    static bool anyTransactionOpen();

    // Takes the row locks of the rows of the table that meet the condition
    // (ids among them), in the order of their identity, before a statement
    // changes several of them: two workstations changing overlapping rows
    // then wait for each other instead of locking each other out
    // (PostgreSQL, SQL Server; a SQLite writer holds the whole file). Inside
    // a transaction.
    void lockRowsInOrder(const QString& table, const QString& condition, const QVariantList& params) const;
    // Takes the table as a whole for this transaction (a table emptied
    // while other workstations write it), before any of its rows.
    void lockWholeTable(const QString& table) const;

    // Dialect helpers.
    // "column contains text" with the text bound (so % _ [ \ match themselves);
    // an empty text matches every row. On PostgreSQL a LIKE with the text's
    // wildcards escaped, so that a "contains" (trigram) index serves it.
    QString contains(const QString& column, const QString& text, QVariantList& params) const;
    // The same for a column of the table the statement reads (not aliased,
    // its identity `id`): where the column has a "contains" index, SQLite
    // finds the rows through its trigram table, as PostgreSQL through its
    // trigram index.
    QString contains(const QString& table, const QString& column, const QString& text, QVariantList& params) const;
    // The same with letter case ignored on every engine (zs finds ZS).
    QString containsIgnoringCase(const QString& column, const QString& text, QVariantList& params) const;
    // The same for a column of the table the statement reads: where the
    // column has a case-free "contains" index, SQLite finds the rows through
    // its trigram table, as PostgreSQL through its trigram index of upper().
    QString containsIgnoringCase(const QString& table, const QString& column, const QString& text,
                                 QVariantList& params) const;
    // "column equals text" with letter case ignored on every engine.
    QString equalsIgnoringCase(const QString& column, const QString& text, QVariantList& params) const;
    // The database's clock in seconds since 1970 (an SQL expression): the
    // server's on PostgreSQL and SQL Server, so that workstations whose
    // clocks are apart still agree on a lease or the age of a working run.
    QString clockSeconds() const;
    // The statement limited to its first row.
    QString firstRowOnly(const QString& select) const;
    static QString firstRowOnly(const QString& select, Engine engine);
    // Identifier as this engine is given it.
    QString id(const QString& name) const { return schema::ident(name, engine_); }
    bool tableExists(const QString& table) const;
    // Whether the table's column is its identity, numbered by the database
    // (SQLite: the INTEGER PRIMARY KEY; PostgreSQL: an identity or serial
    // column; SQL Server: an IDENTITY column). False when there is no such column.
    bool isIdentity(const QString& table, const QString& column) const;

private:
    bool hasContainsTable(const QString& name) const;
    // condition narrowed first to the rows of the trigram table fts that
    // hold the text's trigrams (SQLite); its bound values are conditionParams.
    QString throughTrigrams(const QString& fts, const QString& text, const QString& condition,
                            const QVariantList& conditionParams, QVariantList& params) const;
    friend class BackgroundRead;  // a long read's own connection
    Db(QSqlDatabase db, Engine engine) : db_(std::move(db)), engine_(engine) {}
    static Db openConnection(const ConnectionSettings& dbSettings, const QString& name);
    static void ensureSchemaOrClose(Db& db);
    static void useWriteAheadLog(const Db& db);
    void begin() const;
    // The session's limits (PostgreSQL) as the connection opens.
    void applySessionLimits() const;
    // After a failed statement: a connection the server ended is opened
    // again (the statement's work is lost either way), and the failure is
    // told in the user's words.
    DbError failure(const QSqlError& e, const QVariantList& params) const;
    // Before a statement inside a transaction on an engine without an idle
    // limit of its own: a transaction idle longer than the limit is rolled
    // back and StalledMessage thrown.
    void checkIdle() const;
    // A connection closed by closeAll() or ended by the server, opened again.
    void reopen() const;
    void lockNumber(const QString& numberLock) const;
    void commit() const;

    QSqlDatabase db_;
    Engine engine_ = Engine::Sqlite;
};

// The name this program's connections give the database server (PostgreSQL
// application_name, SQL Server APP): the program, its process number and the
// computer, so that the server can tell which workstation a session is.
QString programSessionName();

// A result column's name as the table records spell it (PostgreSQL hands
// back folded names); a name no record knows comes back unchanged.
QString canonicalColumnName(const QString& field);

// The code of the DbError that refuses a database a newer program has
// brought to a version this one does not know.
inline const QString NewerDatabaseCode = QStringLiteral("CC-NEWER-DB");

// The code of the DbError that refuses to bring up a database of the firm's
// earlier program (its tables without row identities, no version table) by
// the upgrade steps: such a database is adopted (core/Adoption.h) or not used.
inline const QString EarlierDatabaseCode = QStringLiteral("CC-EARLIER-DB");

// Brings a database to the current schema version: a new one gets every
// table with its starter rows; an older one the upgrade steps it lacks, one
// transaction each, then any table it still lacks. A database of a newer
// version is refused (DbError with NewerDatabaseCode) and left untouched.
void ensureSchema(const Db& db);
// What an upgrade is doing: the change begun (1-based) of all the steps'
// changes still to make, the step's version, and the change in words.
struct UpgradeProgress {
    int done = 0;
    int total = 0;
    int version = 0;
    QString what;
};
using UpgradeListener = std::function<void(const UpgradeProgress&)>;
// The same for the given table records and steps; listener, when given, is
// told of each change of an upgrade step before it is made (on the calling
// thread), and of the end with done == total.
void ensureSchema(const Db& db, const QList<schema::Table>& tables, const QList<schema::UpgradeStep>& steps,
                  const UpgradeListener& listener = {});
// Whether the database holds tables of the program's records without their
// row identity and records no version: the earlier program's database.
bool isEarlierLayout(const Db& db);
// The indexes of the table record that the database lacks, "contains"
// indexes included (made where the engine can). A unique index whose
// columns hold repeated values is made as a plain one: the name of each such
// index is returned.
QStringList createMissingIndexes(const Db& db, const schema::Table& table);
// The version the database records (0 when it records none).
int schemaVersion(const Db& db);
// After the table was emptied or refilled as a whole: its "contains" tables
// (SQLite) are filled again from its rows and their triggers made again
// where they are missing, so that its searches find what it holds. A table
// without such tables, and PostgreSQL (whose indexes are the table's own),
// are left as they are.
void rebuildContainsTables(const Db& db, const QString& table);

}  // namespace cc
