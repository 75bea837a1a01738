#include "core/Db.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>

#include "core/Bootstrap.h"
#include "core/ProgramFolder.h"

namespace cc {

DbError::DbError(QString description, QString code)
    : description_(std::move(description)), code_(std::move(code)), utf8_(description_.toUtf8())
{
}

QString DbError::boxText() const
{
    return QStringLiteral("错误描述:") + description_ + QStringLiteral("\n;错误代码:") + code_;
}

// ---------------------------------------------------------------- ConnSpec

Engine ConnSpec::engine() const
{
    if (server.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    if (server.startsWith(QStringLiteral("pg:"), Qt::CaseInsensitive))
        return Engine::Postgres;
    return Engine::SqlServer;
}

QString ConnSpec::pgHost() const
{
    const QStringList parts = server.mid(3).split(QLatin1Char(':'));
    return parts.value(0);
}

int ConnSpec::pgPort() const
{
    const QStringList parts = server.mid(3).split(QLatin1Char(':'));
    bool ok = false;
    const int port = parts.value(1).toInt(&ok);
    return ok ? port : 5432;
}

QString ConnSpec::connStr() const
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

QString ConnSpec::odbcConnectString() const
{
    return QStringLiteral("DRIVER={SQL Server};SERVER=") + braced(server.trimmed()) + QStringLiteral(";UID=") +
           braced(user.trimmed()) + QStringLiteral(";PWD=") + braced(password.trimmed()) +
           QStringLiteral(";DATABASE=") + braced(database.trimmed());
}

QString ConnSpec::sqliteFile() const
{
    const QString name = database.trimmed().isEmpty() ? QStringLiteral("pet_data") : database.trimmed();
    return programPath(name + QStringLiteral(".db"));
}

// ---------------------------------------------------------------- registry

namespace {

// Connections belong to the thread that opened them; the registry itself is
// shared, so it is guarded.
struct Registry {
    QHash<QString, ConnSpec> specs;  // connection string -> settings
    QStringList opened;              // names we opened
    QMutex mutex;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Transaction nesting per connection name; a connection is used by one thread.
thread_local QHash<QString, int> transactionDepth;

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

void Db::registerConnStr(const ConnSpec& spec)
{
    QMutexLocker lock(&registry().mutex);
    registry().specs.insert(spec.connStr(), spec);
}

Db Db::openConnection(const ConnSpec& spec, const QString& name)
{
    const Engine engine = spec.engine();
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.isOpen())
            return Db(existing, engine);
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db;
    switch (engine) {
    case Engine::Sqlite:
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(spec.sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        break;
    case Engine::Postgres:
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(spec.pgHost());
        db.setPort(spec.pgPort());
        db.setUserName(spec.user.trimmed());
        db.setPassword(spec.password.trimmed());
        db.setDatabaseName(spec.database.trimmed());
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        break;
    case Engine::SqlServer:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(spec.odbcConnectString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
        break;
    }
    if (!db.open()) {
        const DbError err = errorOf(db.lastError(), QStringLiteral("无法连接数据库"));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw err;
    }
    {
        QMutexLocker lock(&registry().mutex);
        registry().opened << name;
    }
    Db handle(db, engine);
    if (engine == Engine::Sqlite) {
        // Several program instances may share the file.
        handle.query(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    return handle;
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
    ConnSpec spec;
    {
        QMutexLocker lock(&registry().mutex);
        const auto it = registry().specs.constFind(connStr);
        if (it == registry().specs.constEnd())
            throw DbError(QStringLiteral("未设置数据库连接"), QStringLiteral("0"));
        spec = *it;
    }
    const QString name = nameFor(connStr);
    const bool fresh = !QSqlDatabase::contains(name) || !QSqlDatabase::database(name, false).isOpen();
    Db db = openConnection(spec, name);
    if (fresh)
        ensureSchemaOrClose(db);
    return db;
}

Db Db::openSeparate(const ConnSpec& spec, const QString& connectionName, bool ensureTables)
{
    Db db = openConnection(spec, connectionName);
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
        registry().opened.removeAll(connectionName);
    }
    transactionDepth.remove(connectionName);
}

void Db::closeAll()
{
    QStringList names;
    {
        QMutexLocker lock(&registry().mutex);
        names = registry().opened;
    }
    for (const QString& n : names)
        close(n);
}

// ---------------------------------------------------------------- statements

QSqlQuery Db::query(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw errorOf(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        throw errorOf(q.lastError());
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw errorOf(q.lastError());
    return q;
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
        // A workstation that keeps the number busy must not freeze this one.
        query(QStringLiteral("SET LOCAL lock_timeout = '30s'"));
        query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {lockKey(numberLock)});
        break;
    case Engine::SqlServer:
        // sp_getapplock reports a lock it could not take by its return value,
        // not by an error: turn that into one.
        query(QStringLiteral("DECLARE @r int; "
                             "EXEC @r = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                             "@LockOwner = 'Transaction', @LockTimeout = 30000; "
                             "IF @r < 0 RAISERROR(N'编号正被其他工作站占用，请稍后再试。', 16, 1)"),
              {numberLock});
        break;
    }
}

void Db::begin() const
{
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
        QSqlQuery rollback(db_);
        rollback.exec(engine_ == Engine::SqlServer ? QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")
                                                   : QStringLiteral("ROLLBACK"));
        throw;
    }
    transactionDepth[conn] = 0;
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
        if (!d.commit())
            throw DbError(QStringLiteral("事务未能提交，本次修改均未保存。") + d.lastError().databaseText(),
                          d.lastError().nativeErrorCode());
        break;
    }
    case Engine::SqlServer:
        query(QStringLiteral("COMMIT TRANSACTION"));
        break;
    }
}

// ---------------------------------------------------------------- dialect

QString Db::contains(const QString& column, const QString& text, QVariantList& params) const
{
    if (text.isEmpty())
        return QStringLiteral("1=1");
    params << text;
    const QString col = id(column);
    switch (engine_) {
    case Engine::Sqlite: return QStringLiteral("instr(%1, ?) > 0").arg(col);
    case Engine::Postgres: return QStringLiteral("strpos(%1, ?) > 0").arg(col);
    case Engine::SqlServer: return QStringLiteral("CHARINDEX(?, %1) > 0").arg(col);
    }
    return {};
}

QString Db::containsIgnoringCase(const QString& column, const QString& text, QVariantList& params) const
{
    if (text.isEmpty())
        return QStringLiteral("1=1");
    params << text;
    const QString col = id(column);
    switch (engine_) {
    case Engine::Sqlite: return QStringLiteral("instr(upper(%1), upper(?)) > 0").arg(col);
    case Engine::Postgres: return QStringLiteral("strpos(upper(%1), upper(?)) > 0").arg(col);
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

void ensureSchema(const Db& db)
{
    // Looked at inside the transaction, under a lock, so that two
    // workstations meeting a new database do not both create it.
    db.transaction(
        [&] {
            const QStringList existing = db.qdb().tables(QSql::Tables);
            auto has = [&](const QString& name) {
                for (const QString& t : existing)
                    if (t.compare(name, Qt::CaseInsensitive) == 0)
                        return true;
                return false;
            };
            QList<const schema::Table*> missing;
            for (const schema::Table& t : schema::allTables())
                if (!has(t.name))
                    missing << &t;
            for (const schema::Table* t : missing) {
                for (const QString& stmt : schema::createStatements(*t, db.engine()))
                    db.query(stmt);
                for (const QVariantMap& row : t->starterRows)
                    db.insert(t->name, row);
            }
            for (const schema::Table* t : missing)
                onTableCreated(db, *t);
        },
        QStringLiteral("schema"));
}

}  // namespace cc
