#include "core/Db.h"
#include "core/Numbers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSysInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

#include "core/Bootstrap.h"
#include "core/ProgramFolder.h"

namespace cc {

DbError::DbError(QString description, QString code)
    : description_(std::move(description)), code_(std::move(code)), utf8_(description_.toUtf8())
{
}

QString DbError::boxText() const
{
    if (code_ == RefusedInputCode || code_ == BusyCode)
        return description_;
    return QStringLiteral("错误描述:") + description_ + QStringLiteral("\n;错误代码:") + code_;
}

// ---------------------------------------------------------------- ConnectionSettings

Engine ConnectionSettings::engine() const
{
    if (server.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    if (server.startsWith(QStringLiteral("pg:"), Qt::CaseInsensitive))
        return Engine::Postgres;
    return Engine::SqlServer;
}

QString ConnectionSettings::pgHost() const
{
    const QStringList parts = server.mid(3).split(QLatin1Char(':'));
    return parts.value(0);
}

int ConnectionSettings::pgPort() const
{
    const QStringList parts = server.mid(3).split(QLatin1Char(':'));
    bool ok = false;
    const int port = parts.value(1).toInt(&ok);
    return ok ? port : 5432;
}

QString ConnectionSettings::connStr() const
{
    return QStringLiteral("driver={SQL Server};server=") + server.trimmed() + QStringLiteral(";uid=") +
           user.trimmed() + QStringLiteral(";pwd=") + password.trimmed() + QStringLiteral(";database=") +
           database.trimmed();
}

namespace {
QString braced(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + s + QLatin1Char('}');
}
}  // namespace

QString ConnectionSettings::odbcConnectString() const
{
    return QStringLiteral("DRIVER={SQL Server};SERVER=") + braced(server.trimmed()) + QStringLiteral(";UID=") +
           braced(user.trimmed()) + QStringLiteral(";PWD=") + braced(password.trimmed()) +
           QStringLiteral(";DATABASE=") + braced(database.trimmed());
}

QString ConnectionSettings::sqliteFile() const
{
    const QString name = database.trimmed().isEmpty() ? QStringLiteral("pet_data") : database.trimmed();
    return programPath(name + QStringLiteral(".db"));
}

QString ConnectionSettings::problem() const
{
    switch (engine()) {
    case Engine::Postgres: {
        const QStringList parts = server.trimmed().mid(3).split(QLatin1Char(':'));
        if (parts.size() > 2)
            return QStringLiteral("服务器名“%1”的写法应为 pg:主机 或 pg:主机:端口。").arg(server.trimmed());
        if (parts.size() == 2) {
            static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
            const int port = parts[1].toInt();
            if (!digits.match(parts[1]).hasMatch() || port < 1 || port > 65535)
                return QStringLiteral("端口号“%1”不是有效的数字（1 到 65535）。").arg(parts[1]);
        }
        return {};
    }
    case Engine::Sqlite: {
        const QString name = database.trimmed();
        if (!name.isEmpty() && !isPlainFileName(name))
            return QStringLiteral("数据库名“%1”只能是程序目录中的文件名，不能含有路径分隔符或“..”。").arg(name);
        return {};
    }
    case Engine::SqlServer:
        break;
    }
    return {};
}

QString programSessionName()
{
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        host.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")));
        return QStringLiteral("chengchuan-erp-%1@%2").arg(QCoreApplication::applicationPid()).arg(host).left(63);
    }();
    return name;
}

// ---------------------------------------------------------------- registry

namespace {

// Connections belong to the thread that opened them; the registry itself is
// shared, so it is guarded.
struct Registry {
    QHash<QString, ConnectionSettings> specs;  // connection string -> settings
    QHash<QString, QThread*> opened;  // names we opened, with the thread each belongs to
    QMutex mutex;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Transaction nesting per connection name; a connection is used by one thread.
thread_local QHash<QString, int> transactionDepth;
// When the last statement of the open transaction ended, per connection name
// (engines without an idle limit of their own).
thread_local QHash<QString, QElapsedTimer> lastStatement;

WaitLimits& limits()
{
    static WaitLimits l;
    return l;
}

QString nameFor(const QString& connStr)
{
    return QStringLiteral("cc:") +
           QString::fromLatin1(QCryptographicHash::hash(connStr.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

DbError errorOf(const QSqlError& e, const QString& context = {})
{
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (!context.isEmpty() && text.isEmpty())
        text = context;
    return DbError(text, e.nativeErrorCode());
}

// Why a PostgreSQL server refused the connection, in words for the user,
// followed by the server's own text (which names the database or user). The
// server's words are matched as libpq and an English-speaking server write
// them; anything else is told in general words.
QString pgConnectFailure(const ConnectionSettings& dbSettings, const QString& serverText)
{
    const QString text = serverText.trimmed();
    static const QRegularExpression noDatabase(QStringLiteral("database \"([^\"]*)\" does not exist"));
    static const QRegularExpression noRole(QStringLiteral("role \"([^\"]*)\" does not exist"));
    QString words;
    if (const auto m = noDatabase.match(text); m.hasMatch())
        words = QStringLiteral("数据库服务器上没有名为“%1”的数据库：请先在服务器上建立它，或改正设置中的数据库名。")
                    .arg(m.captured(1));
    else if (const auto r = noRole.match(text); r.hasMatch())
        words = QStringLiteral("数据库服务器上没有名为“%1”的用户。").arg(r.captured(1));
    else if (text.contains(QStringLiteral("password authentication failed")) ||
             text.contains(QStringLiteral("no password supplied")))
        words = QStringLiteral("数据库服务器不接受这个用户名和密码。");
    else if (text.contains(QStringLiteral("Connection refused")) || text.contains(QStringLiteral("timeout expired")) ||
             text.contains(QStringLiteral("could not translate host name")) ||
             text.contains(QStringLiteral("No route to host")))
        words = QStringLiteral("无法连接到数据库服务器 %1 的端口 %2：服务器没有运行，或地址、端口不对。")
                    .arg(dbSettings.pgHost())
                    .arg(dbSettings.pgPort());
    else
        words = QStringLiteral("数据库服务器 %1 拒绝了连接。").arg(dbSettings.pgHost());
    return text.isEmpty() ? words : words + QStringLiteral("\n服务器的回答：") + text;
}

qint64 lockKey(const QString& name)
{
    // FNV-1a: the same key on every workstation for the same kind of number.
    quint64 h = 1469598103934665603ULL;
    for (char c : name.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return static_cast<qint64>(h >> 1);
}

}  // namespace

WaitLimits Db::waitLimits() { return limits(); }

namespace {
std::atomic<bool>& heldClosed()
{
    static std::atomic<bool> held{false};
    return held;
}
}  // namespace

bool Db::closedForRestore() { return heldClosed(); }

void Db::closeAllForRestore(bool closed)
{
    if (closed)
        closeAll();
    heldClosed() = closed;
}

void Db::setWaitLimits(const WaitLimits& l) { limits() = l; }

void Db::applySessionLimits() const
{
    switch (engine_) {
    case Engine::Postgres:
        // A workstation frozen inside a transaction (asleep, stopped in a
        // debugger) loses it, and with it every lock it held; a wait for
        // another workstation's lock ends with a message instead of a freeze.
        query(QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(limits().idleSeconds * 1000));
        query(QStringLiteral("SET lock_timeout = %1").arg(limits().lockSeconds * 1000));
        break;
    case Engine::SqlServer:
        query(QStringLiteral("SET LOCK_TIMEOUT %1").arg(limits().lockSeconds * 1000));
        break;
    case Engine::Sqlite:
        break;
    }
}

void Db::registerConnStr(const ConnectionSettings& dbSettings)
{
    QMutexLocker lock(&registry().mutex);
    registry().specs.insert(dbSettings.connStr(), dbSettings);
}

namespace {
const char* driverOf(Engine engine)
{
    switch (engine) {
    case Engine::Sqlite: return "QSQLITE";
    case Engine::Postgres: return "QPSQL";
    case Engine::SqlServer: break;
    }
    return "QODBC";
}
}  // namespace

Db Db::openConnection(const ConnectionSettings& dbSettings, const QString& name)
{
    const Engine engine = dbSettings.engine();
    if (const QString problem = dbSettings.problem(); !problem.isEmpty())
        throw DbError(problem);
    QSqlDatabase db;
    bool reused = false;
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.isOpen())
            return Db(existing, engine);
        // Closed (for a restore, or ended by the server): opened again under
        // the same name, so that the handles windows and stores keep on it
        // work on and nothing is removed while they hold it.
        reused = existing.driverName() == QLatin1String(driverOf(engine));
        if (reused)
            db = existing;
        else
            QSqlDatabase::removeDatabase(name);
    }
    if (!reused)
        db = QSqlDatabase::addDatabase(QLatin1String(driverOf(engine)), name);
    switch (engine) {
    case Engine::Sqlite:
        db.setDatabaseName(dbSettings.sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(limits().busySeconds * 1000));
        break;
    case Engine::Postgres:
        db.setHostName(dbSettings.pgHost());
        db.setPort(dbSettings.pgPort());
        db.setUserName(dbSettings.user.trimmed());
        db.setPassword(dbSettings.password.trimmed());
        db.setDatabaseName(dbSettings.database.trimmed());
        db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=") + programSessionName());
        break;
    case Engine::SqlServer:
        db.setDatabaseName(dbSettings.odbcConnectString() + QStringLiteral(";APP=") + braced(programSessionName()));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
        break;
    }
    if (!db.open()) {
        DbError err = errorOf(db.lastError(), QStringLiteral("无法连接数据库"));
        if (engine == Engine::Postgres)
            err = DbError(pgConnectFailure(dbSettings, err.description()), err.code());
        if (!reused) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        throw err;
    }
    {
        QMutexLocker lock(&registry().mutex);
        registry().opened.insert(name, QThread::currentThread());
    }
    transactionDepth.remove(name);
    Db handle(db, engine);
    try {
        if (engine == Engine::Sqlite)
            useWriteAheadLog(handle);
        else
            handle.applySessionLimits();
    } catch (...) {
        // Every handle on it let go first: Qt removes no connection in use.
        handle = Db();
        db = QSqlDatabase();
        close(name);
        throw;
    }
    return handle;
}

void Db::useWriteAheadLog(const Db& db)
{
    // Several program instances may share the file. Switching it to WAL needs
    // it to itself for a moment, and SQLite answers "database is locked" at
    // once, without its busy wait, when another instance is switching or
    // making the database just then: wait and try again like any statement.
    db.query(QStringLiteral("PRAGMA busy_timeout = %1").arg(limits().busySeconds * 1000));
    QDeadlineTimer deadline(limits().busySeconds * 1000);
    for (;;) {
        try {
            db.query(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const DbError& e) {
            const bool busy = e.code() == BusyCode || e.code() == QLatin1String("5") || e.code() == QLatin1String("6") ||
                              e.description().contains(QStringLiteral("locked")) ||
                              e.description().contains(QStringLiteral("busy"));
            if (!busy || deadline.hasExpired())
                throw;
            QThread::msleep(20);
        }
    }
}

void Db::ensureSchemaOrClose(Db& db)
{
    try {
        ensureSchema(db);
    } catch (...) {
        // Left open, the next use would take the half-made database as ready.
        const QString name = db.connectionName();
        db = Db();
        close(name);
        throw;
    }
}

Db Db::forConnStr(const QString& connStr)
{
    ConnectionSettings dbSettings;
    {
        QMutexLocker lock(&registry().mutex);
        const auto it = registry().specs.constFind(connStr);
        if (it == registry().specs.constEnd())
            throw DbError(QStringLiteral("未设置数据库连接"), QStringLiteral("0"));
        dbSettings = *it;
    }
    const QString name = nameFor(connStr);
    const bool fresh = !QSqlDatabase::contains(name) || !QSqlDatabase::database(name, false).isOpen();
    Db db = openConnection(dbSettings, name);
    if (fresh)
        ensureSchemaOrClose(db);
    return db;
}

Db Db::openSeparate(const ConnectionSettings& dbSettings, const QString& connectionName, bool ensureTables)
{
    Db db = openConnection(dbSettings, connectionName);
    if (ensureTables)
        ensureSchemaOrClose(db);
    return db;
}

void Db::close(const QString& connectionName)
{
    if (QSqlDatabase::contains(connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    {
        QMutexLocker lock(&registry().mutex);
        registry().opened.remove(connectionName);
    }
    transactionDepth.remove(connectionName);
}

void Db::closeAll()
{
    // Only this thread's connections (the others belong to their threads),
    // closed but kept by name: a window or store still holding a handle on
    // one finds it opened again at its next use, and nothing is removed
    // while it is held.
    QStringList names;
    {
        QMutexLocker lock(&registry().mutex);
        for (auto it = registry().opened.cbegin(); it != registry().opened.cend(); ++it)
            if (it.value() == QThread::currentThread())
                names << it.key();
    }
    for (const QString& n : names) {
        if (QSqlDatabase::contains(n)) {
            QSqlDatabase db = QSqlDatabase::database(n, false);
            db.close();
        }
        transactionDepth.remove(n);
    }
}

// ---------------------------------------------------------------- statements

namespace {

// A refusal of a typed value, told in a sentence the user understands in
// place of the statement's error; the code stays for whoever looks further.
DbError translated(const QSqlError& e, Engine engine, const QVariantList& params)
{
    const DbError raw = errorOf(e);
    if (engine != Engine::Postgres)
        return raw;
    bool nul = false;
    for (const QVariant& p : params)
        nul = nul || (p.typeId() == QMetaType::QString && p.toString().contains(QChar(0)));
    if (nul)
        return DbError(QStringLiteral("输入的内容中含有空字符（不可见的控制字符），数据库不能保存。请删去后再试。"),
                       raw.code());
    if (raw.code() == QLatin1String("54000") || raw.description().contains(QStringLiteral("index row")))
        return DbError(QStringLiteral("输入的内容太长，数据库无法为它建立检索，未能保存。请缩短后再试。"), raw.code());
    return raw;
}

}  // namespace

QSqlQuery Db::query(const QString& sql, const QVariantList& params) const
{
    if (db_.isValid() && !db_.isOpen())
        reopen();
    checkIdle();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw failure(q.lastError(), params);
    } else {
        if (!q.prepare(sql))
            throw failure(q.lastError(), params);
        for (const QVariant& p : params)
            q.addBindValue(p);
        if (!q.exec())
            throw failure(q.lastError(), params);
    }
    if (engine_ != Engine::Postgres && inTransaction())
        lastStatement[db_.connectionName()].start();
    return q;
}

void Db::checkIdle() const
{
    if (engine_ == Engine::Postgres || !inTransaction())
        return;
    const auto it = lastStatement.constFind(db_.connectionName());
    if (it == lastStatement.cend() || !it->isValid() || it->elapsed() < qint64(limits().idleSeconds) * 1000)
        return;
    // The workstation stood still inside its transaction (its computer
    // asleep, the program stopped) while others waited: what it was doing
    // is given up, as a database server would end it.
    QSqlQuery rollback(db_);
    rollback.exec(engine_ == Engine::SqlServer ? QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")
                                               : QStringLiteral("ROLLBACK"));
    throw DbError(StalledMessage, BusyCode);
}

void Db::reopen() const
{
    if (closedForRestore())
        throw DbError(QStringLiteral("数据库正在恢复，请稍候再操作。"), BusyCode);
    // A transaction of the connection was lost with it.
    if (inTransaction())
        throw DbError(LostMessage, BusyCode);
    QSqlDatabase d = db_;
    if (!d.open())
        throw errorOf(d.lastError(), QStringLiteral("无法连接数据库"));
    if (engine_ == Engine::Sqlite)
        useWriteAheadLog(*this);
    else
        applySessionLimits();
}

DbError Db::failure(const QSqlError& e, const QVariantList& params) const
{
    const DbError raw = translated(e, engine_, params);
    const QString& code = raw.code();
    const QString& text = raw.description();
    switch (engine_) {
    case Engine::Postgres: {
        // Waited out for a lock another workstation holds (lock_timeout), or
        // chosen to give way to one (a deadlock, which ordered locks
        // prevent): nothing of this transaction stays.
        if (code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("40001"))
            return DbError(BusyMessage, BusyCode);
        const bool idle = code == QLatin1String("25P03") || text.contains(QStringLiteral("idle-in-transaction"));
        const bool lost = idle || code.startsWith(QLatin1String("57P0")) || code.startsWith(QLatin1String("08")) ||
                          text.contains(QStringLiteral("server closed the connection")) ||
                          text.contains(QStringLiteral("no connection to the server")) ||
                          text.contains(QStringLiteral("terminating connection"));
        if (!lost)
            return raw;
        // The server ended the session: closed here, it is opened again at
        // the next statement outside a transaction.
        QSqlDatabase d = db_;
        d.close();
        return DbError(idle ? StalledMessage : LostMessage, BusyCode);
    }
    case Engine::Sqlite:
        // SQLITE_BUSY (5) and SQLITE_LOCKED (6) after the busy wait.
        if (code == QLatin1String("5") || code == QLatin1String("6") || text.contains(QStringLiteral("database is locked")))
            return DbError(BusyMessage, BusyCode);
        return raw;
    case Engine::SqlServer:
        // 1222 lock request time out, 1205 chosen as deadlock victim.
        if (code.contains(QLatin1String("1222")) || code.contains(QLatin1String("1205")))
            return DbError(BusyMessage, BusyCode);
        return raw;
    }
    return raw;
}

int Db::exec(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    return q.numRowsAffected();
}

QVariant Db::scalar(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

// Column names as the table records spell them (PostgreSQL folds them).
QString canonicalColumnName(const QString& field)
{
    static QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const schema::Table& t : schema::allTables())
            for (const schema::Column& c : t.columns)
                // A name two tables spell differently ("id", "ID") keeps the
                // spelling met first, so tables added later never change it.
                if (!h.contains(c.name.toLower()))
                    h.insert(c.name.toLower(), c.name);
        return h;
    }();
    return names.value(field.toLower(), field);
}

namespace {
QVariantMap rowOf(const QSqlQuery& q)
{
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(canonicalColumnName(rec.fieldName(i)), q.value(i));
    return row;
}
}  // namespace

QVariantMap Db::firstRow(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    if (q.next())
        return rowOf(q);
    return {};
}

QList<QVariantMap> Db::rows(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    QList<QVariantMap> out;
    while (q.next())
        out << rowOf(q);
    return out;
}

QVariant Db::insert(const QString& table, const QVariantMap& values) const
{
    const schema::Table* t = schema::findTable(table);
    if (!t)
        throw DbError(QStringLiteral("未知的数据表：") + table);
    return insert(*t, values);
}

QVariant Db::insert(const schema::Table& record, const QVariantMap& values) const
{
    const schema::Table* t = &record;
    const QString& table = record.name;
    QStringList cols, marks;
    QVariantList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const schema::Column* c = t->column(it.key());
        if (!c)
            throw DbError(QStringLiteral("未知的列：") + table + QLatin1Char('.') + it.key());
        cols << id(c->name);
        marks << QStringLiteral("?");
        params << it.value();
    }
    // A row with nothing typed yet still gets its identity and the defaults.
    // SQL Server hands the new identity back through OUTPUT: SCOPE_IDENTITY()
    // asked in a statement of its own sees none after a prepared INSERT.
    const QString identity = t->identityColumn();
    const QString output = engine_ == Engine::SqlServer && !identity.isEmpty()
                               ? QStringLiteral(" OUTPUT INSERTED.") + id(identity)
                               : QString();
    QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1%2 DEFAULT VALUES").arg(id(t->name), output)
                                 : QStringLiteral("INSERT INTO %1 (%2)%3 VALUES (%4)")
                                       .arg(id(t->name), cols.join(QStringLiteral(", ")), output,
                                            marks.join(QStringLiteral(", ")));
    if (engine_ == Engine::Postgres && !identity.isEmpty()) {
        sql += QStringLiteral(" RETURNING ") + id(identity);
        return scalar(sql, params);
    }
    if (!output.isEmpty())
        return scalar(sql, params);
    QSqlQuery q = query(sql, params);
    return q.lastInsertId();
}

// ---------------------------------------------------------------- transactions

void Db::lockNumber(const QString& numberLock) const
{
    if (numberLock.isEmpty())
        return;
    switch (engine_) {
    case Engine::Sqlite:
        // BEGIN IMMEDIATE already holds the database's write lock.
        break;
    case Engine::Postgres:
        // The session's lock_timeout ends the wait for a workstation that
        // keeps the number busy.
        query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {lockKey(numberLock)});
        break;
    case Engine::SqlServer:
        // sp_getapplock reports a lock it could not take by its return value,
        // not by an error: turn that into one.
        query(QStringLiteral("DECLARE @r int; "
                             "EXEC @r = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                             "@LockOwner = 'Transaction', @LockTimeout = ?; "
                             "IF @r < 0 RAISERROR(N'另一工作站正在处理，请稍后再试。', 16, 1)"),
              {numberLock, limits().lockSeconds * 1000});
        break;
    }
}

void Db::begin() const
{
    lastStatement.remove(db_.connectionName());
    switch (engine_) {
    case Engine::Sqlite:
        // IMMEDIATE takes the database's write lock at once: it serialises
        // every writer, number draws included.
        query(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case Engine::Postgres:
        query(QStringLiteral("BEGIN"));
        break;
    case Engine::SqlServer:
        query(QStringLiteral("BEGIN TRANSACTION"));
        break;
    }
}

void Db::transaction(const std::function<void()>& body, const QString& numberLock) const
{
    const QString conn = db_.connectionName();
    const int depth = transactionDepth.value(conn);
    if (depth > 0) {
        // Inside an outer transaction: a number lock asked for here is held
        // to the outer end; the inner writes get a savepoint of their own, so
        // that a failure the caller catches undoes them and nothing else.
        lockNumber(numberLock);
        const QString sp = QStringLiteral("cc_sp%1").arg(depth);
        query((engine_ == Engine::SqlServer ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + sp);
        transactionDepth[conn] = depth + 1;
        try {
            body();
        } catch (...) {
            transactionDepth[conn] = depth;
            if (!db_.isOpen())
                throw;
            QSqlQuery undo(db_);
            if (engine_ == Engine::SqlServer) {
                undo.exec(QStringLiteral("IF XACT_STATE() = 1 ROLLBACK TRANSACTION ") + sp);
            } else {
                undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
                undo.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            }
            throw;
        }
        transactionDepth[conn] = depth;
        if (engine_ != Engine::SqlServer)
            query(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        return;
    }
    begin();
    transactionDepth[conn] = 1;
    try {
        lockNumber(numberLock);
        body();
        commit();
    } catch (...) {
        transactionDepth[conn] = 0;
        // A connection the server ended took its transaction with it.
        if (!db_.isOpen())
            throw;
        QSqlQuery rollback(db_);
        rollback.exec(engine_ == Engine::SqlServer ? QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")
                                                   : QStringLiteral("ROLLBACK"));
        throw;
    }
    transactionDepth[conn] = 0;
}

void Db::lockRowsInOrder(const QString& table, const QString& condition, const QVariantList& params) const
{
    switch (engine_) {
    case Engine::Sqlite:
        // BEGIN IMMEDIATE holds the whole file already.
        return;
    case Engine::Postgres:
        // The rows are locked as the sorted result is read, in id order.
        query(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id FOR UPDATE").arg(id(table), condition), params);
        return;
    case Engine::SqlServer:
        query(QStringLiteral("SELECT id FROM %1 WITH (UPDLOCK, ROWLOCK) WHERE %2 ORDER BY id").arg(id(table), condition),
              params);
        return;
    }
}

void Db::lockWholeTable(const QString& table) const
{
    switch (engine_) {
    case Engine::Sqlite:
        return;
    case Engine::Postgres:
        query(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(id(table)));
        return;
    case Engine::SqlServer:
        query(QStringLiteral("SELECT TOP 0 1 FROM %1 WITH (TABLOCKX, HOLDLOCK)").arg(id(table)));
        return;
    }
}

bool Db::inTransaction() const { return transactionDepth.value(db_.connectionName()) > 0; }

bool Db::anyTransactionOpen()
{
    for (auto it = transactionDepth.cbegin(); it != transactionDepth.cend(); ++it)
        if (it.value() > 0)
            return true;
    return false;
}

void Db::commit() const
{
    switch (engine_) {
    case Engine::Sqlite:
        query(QStringLiteral("COMMIT"));
        break;
    case Engine::Postgres: {
        // After a failed statement that the body caught, PostgreSQL answers
        // COMMIT by rolling everything back without an error; the driver's
        // commit tells the two apart, so that is never taken for success.
        QSqlDatabase d = db_;
        if (!d.commit()) {
            // A session the server ended meanwhile (idle too long) is told as such.
            const DbError told = failure(d.lastError(), {});
            if (told.code() == BusyCode)
                throw told;
            throw DbError(QStringLiteral("事务未能提交，本次修改均未保存。") + d.lastError().databaseText(),
                          d.lastError().nativeErrorCode());
        }
        break;
    }
    case Engine::SqlServer:
        query(QStringLiteral("COMMIT TRANSACTION"));
        break;
    }
}

// ---------------------------------------------------------------- dialect

namespace {

// "Contains the text" as a LIKE pattern: the text between two %, its own
// \ % _ escaped by \ so that they match themselves.
QString likePattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

// Whether the SQLite database has a table of that name (a "contains" table).
bool hasSqliteTable(const Db& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
               .toInt() > 0;
}

}  // namespace

QString Db::contains(const QString& column, const QString& text, QVariantList& params) const
{
    if (text.isEmpty())
        return QStringLiteral("1=1");
    const QString col = id(column);
    if (engine_ == Engine::Postgres) {
        // LIKE, which a "contains" (trigram) index serves; strpos would scan.
        params << likePattern(text);
        return QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(col);
    }
    params << text;
    switch (engine_) {
    case Engine::Sqlite: return QStringLiteral("instr(%1, ?) > 0").arg(col);
    case Engine::Postgres: break;
    case Engine::SqlServer: return QStringLiteral("CHARINDEX(?, %1) > 0").arg(col);
    }
    return {};
}

QString Db::contains(const QString& table, const QString& column, const QString& text, QVariantList& params) const
{
    // On SQLite a text of three characters or more is looked up in the
    // column's trigram table (a phrase of the text's trigrams finds every row
    // whose value holds the text), then compared as ever. A shorter text has
    // no trigram and is compared on every value: the column's own index
    // holds them all, narrower than the rows, so a count reads that index.
    if (engine_ != Engine::Sqlite || text.toUcs4().size() < 3 || !schema::hasContainsIndex(table, column))
        return contains(column, text, params);
    QVariantList own;
    const QString condition = contains(column, text, own);
    return throughTrigrams(schema::containsTable(table, column), text, condition, own, params);
}

QString Db::containsIgnoringCase(const QString& table, const QString& column, const QString& text,
                                 QVariantList& params) const
{
    // As contains(): the trigram table folds letter case (every letter, a
    // superset of what upper() folds), and the condition compares its rows.
    if (engine_ != Engine::Sqlite || text.toUcs4().size() < 3 || !schema::hasContainsIndex(table, column, true))
        return containsIgnoringCase(column, text, params);
    QVariantList own;
    const QString condition = containsIgnoringCase(column, text, own);
    return throughTrigrams(schema::containsTable(table, column, true), text, condition, own, params);
}

QString Db::throughTrigrams(const QString& fts, const QString& text, const QString& condition,
                            const QVariantList& conditionParams, QVariantList& params) const
{
    // "(id IN (rows of the trigram table holding the text's trigrams) AND
    // condition)", the phrase's bound value before the condition's. Without
    // the trigram table (a file opened before its upgrade), the condition alone.
    if (!hasContainsTable(fts)) {
        params << conditionParams;
        return condition;
    }
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    params << QLatin1Char('"') + phrase + QLatin1Char('"');
    params << conditionParams;
    return QStringLiteral("(%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?) AND %3)")
        .arg(id(QStringLiteral("id")), fts, condition);
}

bool Db::hasContainsTable(const QString& name) const
{
    // Asked each time (a look into the schema table, microseconds): a file
    // opened before an upgrade, or made anew under the same name, is seen as it is.
    return hasSqliteTable(*this, name);
}

QString Db::containsIgnoringCase(const QString& column, const QString& text, QVariantList& params) const
{
    if (text.isEmpty())
        return QStringLiteral("1=1");
    const QString col = id(column);
    if (engine_ == Engine::Postgres) {
        // upper() on both sides, as the other engines compare: letter case
        // only (ILIKE folds by other rules); upper() leaves \ % _ as they are.
        params << likePattern(text);
        return QStringLiteral("upper(%1) LIKE upper(?) ESCAPE '\\'").arg(col);
    }
    params << text;
    switch (engine_) {
    case Engine::Sqlite: return QStringLiteral("instr(upper(%1), upper(?)) > 0").arg(col);
    case Engine::Postgres: break;
    case Engine::SqlServer: return QStringLiteral("CHARINDEX(UPPER(?), UPPER(%1)) > 0").arg(col);
    }
    return {};
}

QString Db::equalsIgnoringCase(const QString& column, const QString& text, QVariantList& params) const
{
    params << text;
    return QStringLiteral("upper(%1) = upper(?)").arg(id(column));
}

QString Db::firstRowOnly(const QString& select) const { return firstRowOnly(select, engine_); }

QString Db::clockSeconds() const
{
    switch (engine_) {
    case Engine::Postgres:
        return QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) AS DOUBLE PRECISION)");
    case Engine::SqlServer:
        return QStringLiteral("(CAST(DATEDIFF_BIG(MILLISECOND, '19700101', SYSUTCDATETIME()) AS FLOAT) / 1000.0)");
    case Engine::Sqlite:
        break;
    }
    return QStringLiteral("((julianday('now') - 2440587.5) * 86400.0)");
}

QString Db::firstRowOnly(const QString& select, Engine engine)
{
    if (engine != Engine::SqlServer)
        return select + QStringLiteral(" LIMIT 1");
    // TOP 1 stands after SELECT and after a DISTINCT.
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(select);
    if (!m.hasMatch())
        return select;
    return select.left(m.capturedEnd()) + QStringLiteral("TOP 1 ") + select.mid(m.capturedEnd());
}

bool Db::tableExists(const QString& table) const
{
    const QStringList tables = db_.tables(QSql::Tables);
    for (const QString& t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Db::isIdentity(const QString& table, const QString& column) const
{
    switch (engine_) {
    case Engine::Sqlite:
        for (const QVariantMap& c : rows(QStringLiteral("PRAGMA table_info(%1)").arg(id(table))))
            if (c.value(QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
                return c.value(QStringLiteral("pk")).toInt() == 1 &&
                       c.value(QStringLiteral("type")).toString().compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
        return false;
    case Engine::Postgres:
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = ? AND column_name = ? AND (is_identity = 'YES' OR column_default LIKE 'nextval(%')"),
                      {table.toLower(), column.toLower()})
                   .toInt() > 0;
    case Engine::SqlServer:
        return scalar(QStringLiteral("SELECT COLUMNPROPERTY(OBJECT_ID(?), ?, 'IsIdentity')"), {table, column}).toInt() == 1;
    }
    return false;
}

namespace {

bool listed(const QStringList& names, const QString& name)
{
    for (const QString& t : names)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const schema::Table* recordOf(const QList<schema::Table>& tables, const QString& name)
{
    for (const schema::Table& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

DbError newerDatabase(int stored, int known)
{
    return DbError(QStringLiteral("此数据库已由较新版本的程序升级（数据库版本 %1，本程序只能使用到版本 %2），"
                                  "本程序不能使用它，数据库未作任何改动。请改用新版程序。")
                       .arg(stored)
                       .arg(known),
                   NewerDatabaseCode);
}

int readVersion(const Db& db)
{
    return db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                         .arg(db.id(schema::VersionColumn), db.id(schema::versionTable().name)))
        .toInt();
}

// A "contains" index, made inside a savepoint of its own: where the engine
// cannot make it (the pg_trgm extension not installed on the server, no right
// to create it in this database) the database goes on without it, unaborted,
// and the filters on the column scan as before.
void makeContainsIndex(const Db& db, const QStringList& statements)
{
    if (statements.isEmpty())
        return;
    try {
        db.transaction([&] {
            if (db.engine() == Engine::Postgres &&
                !db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'")).toInt())
                db.query(schema::ContainsExtension);
            for (const QString& statement : statements)
                db.query(statement);
        });
    } catch (const DbError&) {
    }
}

void createTable(const Db& db, const schema::Table& t)
{
    for (const QString& stmt : schema::createStatements(t, db.engine()))
        db.query(stmt);
    for (const schema::Index& index : t.indexes)
        if (index.contains)
            makeContainsIndex(db, schema::containsIndexStatements(t, index, db.engine()));
    for (const QVariantMap& row : t.starterRows)
        db.insert(t, row);
}

bool hasColumn(const Db& db, const QString& table, const QString& column)
{
    const QSqlRecord rec = db.qdb().record(table);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Makes the stored amounts of the columns whole fen (schema::roundToFen):
// each value that is not is rounded half up to the fen as num::Money rounds
// a booked amount; a row that held money and is left with none is deleted.
void roundToFen(const Db& db, const QString& table, const QStringList& columns)
{
    // Only rows with a value off the fen as a float are read (a float of
    // whole fen times 100 is a whole number, or so close that its amount is
    // whole fen); each is then judged exactly.
    QStringList selected{db.id(QStringLiteral("id"))}, offTheFen;
    for (const QString& c : columns) {
        selected << db.id(c);
        offTheFen << QStringLiteral("%1 * 100 <> ROUND(%1 * 100)").arg(db.id(c));
    }
    for (const QVariantMap& row : db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                              .arg(selected.join(QLatin1Char(',')), db.id(table),
                                                   offTheFen.join(QStringLiteral(" OR "))))) {
        bool changed = false, held = false, left = false;
        QStringList sets;
        QVariantList params;
        for (const QString& c : columns) {
            const QVariant stored = row.value(c);
            num::Money amount;
            try {
                amount = num::Money::fromValue(stored);
            } catch (const std::overflow_error&) {
                continue;  // beyond any amount: left as it is
            }
            const num::Money fen = amount.toFen();
            held = held || !amount.isZero();
            left = left || !fen.isZero();
            if (fen != amount) {
                changed = true;
                sets << db.id(c) + QStringLiteral(" = ?");
                params << fen.toDouble();
            }
        }
        if (!changed)
            continue;
        params << row.value(QStringLiteral("id"));
        if (held && !left)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(db.id(table)), {row.value(QStringLiteral("id"))});
        else
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(db.id(table), sets.join(QLatin1Char(','))), params);
    }
}

// A change of an upgrade step as the upgrade window names it.
QString changeInWords(const schema::Change& change)
{
    using Kind = schema::Change::Kind;
    switch (change.kind) {
    case Kind::AddColumn:
        return QStringLiteral("添加列 %1.%2").arg(change.table, change.column.name);
    case Kind::AddIndex:
        return QStringLiteral("建立索引 %1（%2）").arg(change.table, change.index.columns.join(QStringLiteral("，")));
    case Kind::ChangeColumnType:
        return QStringLiteral("改变列的类型 %1.%2").arg(change.table, change.column.name);
    case Kind::RoundToFen:
        return QStringLiteral("金额取整到分 %1（%2）").arg(change.table, change.columns.join(QStringLiteral("，")));
    case Kind::ClearTable:
        return QStringLiteral("清空 %1").arg(change.table);
    case Kind::AddTable:
        break;
    }
    return QStringLiteral("建立数据表 %1").arg(change.table);
}

// One change of a step. A change to a table the database lacks is left to
// the table's creation from its record, which has the change already.
void apply(const Db& db, const QList<schema::Table>& tables, const schema::Change& change)
{
    using Kind = schema::Change::Kind;
    const bool exists = listed(db.qdb().tables(QSql::Tables), change.table);
    switch (change.kind) {
    case Kind::AddColumn:
        if (change.column.type == schema::ColType::Identity)
            throw DbError(QStringLiteral("不能给已有的表添加标识列：") + change.table);
        if (exists && !hasColumn(db, change.table, change.column.name))
            db.query(schema::addColumnStatement(change.table, change.column, db.engine()));
        break;
    case Kind::AddIndex:
        if (exists) {
            const schema::Table* record = recordOf(tables, change.table);
            const schema::Table bare{change.table, {}, {}, {}, {}};
            if (change.index.contains) {
                makeContainsIndex(db, schema::containsIndexStatements(record ? *record : bare, change.index, db.engine()));
                break;
            }
            const QString create = schema::createIndexStatement(record ? *record : bare, change.index, db.engine());
            if (!create.isEmpty())
                db.query(create);
        }
        break;
    case Kind::AddTable:
        if (!exists) {
            const schema::Table* record = recordOf(tables, change.table);
            if (!record)
                throw DbError(QStringLiteral("未知的数据表：") + change.table);
            createTable(db, *record);
            onTableCreated(db, *record);
        }
        break;
    case Kind::ChangeColumnType:
        if (exists && hasColumn(db, change.table, change.column.name)) {
            const QString alter = schema::changeColumnTypeStatement(change.table, change.column, db.engine());
            if (!alter.isEmpty())
                db.query(alter);
        }
        break;
    case Kind::RoundToFen:
        if (exists)
            roundToFen(db, change.table, change.columns);
        break;
    case Kind::ClearTable:
        if (exists)
            db.exec(QStringLiteral("DELETE FROM %1").arg(db.id(change.table)));
        break;
    }
}

}  // namespace

void rebuildContainsTables(const Db& db, const QString& table)
{
    if (db.engine() != Engine::Sqlite)
        return;
    const schema::Table* record = schema::findTable(table);
    if (!record)
        return;
    for (const schema::Index& index : record->indexes) {
        // Only the tables the database has: a database that never had them
        // (one the program has not brought up to its version) gets none here.
        if (!index.contains || !hasSqliteTable(db, schema::containsTable(record->name, index)))
            continue;
        // The triggers made where missing, then the trigram table filled
        // anew from the rows ('rebuild').
        for (const QString& statement : schema::containsIndexStatements(*record, index, db.engine()))
            db.query(statement);
    }
}

bool isEarlierLayout(const Db& db)
{
    if (db.tableExists(schema::versionTable().name))
        return false;
    const QStringList existing = db.qdb().tables(QSql::Tables);
    for (const schema::Table& t : schema::allTables()) {
        const QString identity = t.identityColumn();
        if (!identity.isEmpty() && listed(existing, t.name) && !db.isIdentity(t.name, identity))
            return true;
    }
    return false;
}

QStringList createMissingIndexes(const Db& db, const schema::Table& table)
{
    QStringList plain;
    for (const schema::Index& index : table.indexes) {
        if (index.contains) {
            makeContainsIndex(db, schema::containsIndexStatements(table, index, db.engine()));
            continue;
        }
        schema::Index made = index;
        if (index.unique) {
            QStringList cols;
            for (const QString& c : index.columns)
                cols << db.id(c);
            const QString repeated =
                QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1) r")
                    .arg(cols.join(QStringLiteral(", ")), db.id(table.name));
            if (db.scalar(repeated).toInt() > 0) {
                made.unique = false;
                plain << schema::indexName(table, index);
            }
        }
        QString create = schema::indexStatement(table, made, schema::indexName(table, index), db.engine());
        if (create.isEmpty())
            continue;
        if (db.engine() == Engine::SqlServer)
            create = QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = '%1') %2")
                         .arg(schema::indexName(table, index), create);
        else
            create.replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "));
        db.query(create);
    }
    return plain;
}

int schemaVersion(const Db& db)
{
    return db.tableExists(schema::versionTable().name) ? readVersion(db) : 0;
}

void ensureSchema(const Db& db) { ensureSchema(db, schema::allTables(), schema::upgradeSteps()); }

void ensureSchema(const Db& db, const QList<schema::Table>& tables, const QList<schema::UpgradeStep>& steps,
                  const UpgradeListener& listener)
{
    const schema::Table& versions = schema::versionTable();
    const int known = schema::versionAfter(steps);
    // Everything is looked at inside the transactions, under the schema lock,
    // so that two workstations meeting the same database do not both change it.
    const QString lock = QStringLiteral("schema");

    // The version: recorded; or, for a database made before versions were
    // recorded, the base version; or, for a new one, the current version,
    // since its tables are made from the records as they are now.
    int version = 0;
    db.transaction(
        [&] {
            const QStringList existing = db.qdb().tables(QSql::Tables);
            if (listed(existing, versions.name)) {
                version = readVersion(db);
                return;
            }
            bool older = false;
            for (const schema::Table& t : tables)
                older = older || (t.name != versions.name && listed(existing, t.name));
            if (older && isEarlierLayout(db))
                throw DbError(QStringLiteral("此数据库是早期程序的数据库（数据表没有行标识，也没有版本记录）。"
                                             "请重新启动本程序，按提示接管它；数据库未作任何改动。"),
                              EarlierDatabaseCode);
            version = older ? schema::BaseVersion : known;
            createTable(db, versions);
            // A plain INSERT: the table has no row identity to hand back.
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(db.id(versions.name), db.id(schema::VersionColumn)),
                    {version});
        },
        lock);
    if (version > known)
        throw newerDatabase(version, known);

    QList<schema::UpgradeStep> ordered = steps;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const schema::UpgradeStep& a, const schema::UpgradeStep& b) { return a.version < b.version; });
    int total = 0, done = 0;
    for (const schema::UpgradeStep& step : ordered)
        if (step.version > version)
            total += int(step.changes.size());
    for (const schema::UpgradeStep& step : ordered) {
        if (step.version <= version)
            continue;
        db.transaction(
            [&] {
                // Another workstation may have done it meanwhile.
                const int now = readVersion(db);
                if (now > known)
                    throw newerDatabase(now, known);
                if (now >= step.version)
                    return;
                for (const schema::Change& change : step.changes) {
                    if (listener)
                        listener({++done, total, step.version, changeInWords(change)});
                    apply(db, tables, change);
                }
                db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(db.id(versions.name), db.id(schema::VersionColumn)),
                        {step.version});
            },
            lock);
        version = step.version;
    }
    if (listener && total > 0)
        listener({total, total, version, QStringLiteral("升级完成")});

    // Tables the database lacks: all of them for a new database.
    db.transaction(
        [&] {
            const QStringList existing = db.qdb().tables(QSql::Tables);
            QList<const schema::Table*> missing;
            for (const schema::Table& t : tables)
                if (!listed(existing, t.name))
                    missing << &t;
            for (const schema::Table* t : missing)
                createTable(db, *t);
            for (const schema::Table* t : missing)
                onTableCreated(db, *t);
        },
        lock);
}

}  // namespace cc
