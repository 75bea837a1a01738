#pragma once
// What the benchmark programs share: the options naming the engines and the
// PostgreSQL server, and a run of the measurements on each engine chosen
// (SQLite in a temporary program folder; PostgreSQL in a bench database
// created when missing).

#include <QCommandLineParser>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include "core/Db.h"
#include "core/ProgramFolder.h"

namespace bench {

inline void addEngineOptions(QCommandLineParser& p, const QString& databaseHelp)
{
    p.addOption({QStringLiteral("engine"), QStringLiteral("sqlite, pg or both (default both)"), QStringLiteral("engine"),
                 QStringLiteral("both")});
    p.addOption({QStringLiteral("pg"), QStringLiteral("PostgreSQL server as pg:HOST:PORT"), QStringLiteral("server"),
                 QStringLiteral("pg:127.0.0.1:55432")});
    p.addOption({QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user"), QStringLiteral("user"),
                 QStringLiteral("postgres")});
    p.addOption({QStringLiteral("pg-password"), QStringLiteral("PostgreSQL password"), QStringLiteral("password")});
    p.addOption({QStringLiteral("pg-database"), databaseHelp, QStringLiteral("database"), QStringLiteral("cc_bench")});
}

// Benchmarks of windows run without a screen unless one is named.
inline void useOffscreenScreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The command line of a benchmark: what it measures, --help, and the engine options.
inline void describe(QCommandLineParser& p, const QString& description, const QString& databaseHelp)
{
    p.setApplicationDescription(description);
    p.addHelpOption();
    addEngineOptions(p, databaseHelp);
}

// A numbered text per row of a filling statement: prefix and the row's n
// with leading zeros.
inline QString numbered(const cc::Db& db, const QString& prefix, int width)
{
    if (db.engine() == cc::Engine::Postgres)
        return QStringLiteral("'%1' || lpad(n::text, %2, '0')").arg(prefix).arg(width);
    return QStringLiteral("printf('") + prefix + QStringLiteral("%0") + QString::number(width) + QStringLiteral("d', n)");
}

// Runs body on each chosen engine; 1 (after printing the error) when a
// database statement failed, else 0. withTables: the program's tables are
// created in the bench database.
inline int onEngines(const QCommandLineParser& p, bool withTables,
                     const std::function<void(const cc::Db& db, const QString& engineName)>& body)
{
    using namespace cc;
    const QString engine = p.value(QStringLiteral("engine"));
    try {
        if (engine == QStringLiteral("sqlite") || engine == QStringLiteral("both")) {
            QTemporaryDir dir;
            setProgramFolder(dir.path());
            const Db db = Db::openSeparate(ConnectionSettings{QStringLiteral("sqlite"), {}, {}, QStringLiteral("bench")},
                                           QStringLiteral("bench-sqlite"), withTables);
            body(db, QStringLiteral("SQLite"));
            Db::close(QStringLiteral("bench-sqlite"));
        }
        if (engine == QStringLiteral("pg") || engine == QStringLiteral("both")) {
            ConnectionSettings dbSettings{p.value(QStringLiteral("pg")), p.value(QStringLiteral("pg-user")),
                          p.value(QStringLiteral("pg-password")), QStringLiteral("postgres")};
            {
                const Db admin = Db::openSeparate(dbSettings, QStringLiteral("bench-pg-admin"), false);
                const QString name = p.value(QStringLiteral("pg-database"));
                if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid())
                    admin.query(QStringLiteral("CREATE DATABASE ") + admin.id(name));
                Db::close(QStringLiteral("bench-pg-admin"));
                dbSettings.database = name;
            }
            const Db db = Db::openSeparate(dbSettings, QStringLiteral("bench-pg"), withTables);
            body(db, QStringLiteral("PostgreSQL"));
            Db::close(QStringLiteral("bench-pg"));
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.boxText()));
        return 1;
    }
    return 0;
}

}  // namespace bench
