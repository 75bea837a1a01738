/*
 * Runs SQL over one shared connection, either as plain statements or as named commands whose rows
 * feed the built-in reports. A statement goes from run to runGroup, which opens conn, wraps the
 * work in a transaction and closes conn on success and failure alike. A report goes from
 * showReport to runCommand, which opens conn but leaves the closing to its caller.
 */
#include "shell/DataEnvironment.h"

#include <QSqlQuery>

#include "reports/FrmRpt.h"
#include "datacontrols/StoreCall.h"
#include "reports/Report.h"
#include "core/SharedState.h"

namespace cc {

QString DataEnvironment::Connection::ConnectionString() const { return modMain::DbSettings.ConnStr; }

void DataEnvironment::Connection::Open()
{
    // An open connection is kept as it is, so a changed connection string takes effect only after
    // Close.
    if (!db_)
        db_ = Db::forConnStr(ConnectionString());
}

void DataEnvironment::Connection::Close() { db_.reset(); }

int DataEnvironment::Connection::Execute(const QString& sql, const QVariantList& params)
{
    return db().exec(sql, params);
}

const Db& DataEnvironment::Connection::db() const
{
    // Execute comes through here too, so a statement before Open or after Close fails instead of
    // opening the connection by itself.
    if (!db_)
        throw DbError(QStringLiteral("连接未打开"), QStringLiteral("3704"));
    return *db_;
}

DataEnvironment::DataEnvironment()
    : commands_{
          {QStringLiteral("cmd1"), QStringLiteral("select * from pet")},
          {QStringLiteral("CmdBjMx"), QStringLiteral("SELECT * FROM 报价产品明细")},
          {QStringLiteral("Cmdjiagong"), QStringLiteral("select * from jiagong")},
          {QStringLiteral("CmdRjz"), QStringLiteral("select * from 帐单")},
          {QStringLiteral("CmdCkwt"), QStringLiteral("select * from 出口委托 order by 序号")},
          {QStringLiteral("CmdZxmx"), QStringLiteral("select * from 纸箱表")},
          {QStringLiteral("CmdHzd"), QStringLiteral("select * from PrintHZD order by id")},
          {QStringLiteral("CmdScd"), QStringLiteral("select * from PrintScd order by 序号")},
          {QStringLiteral("CmdWorkHZ"), QStringLiteral("SELECT * FROM 工时汇总")},
          {QStringLiteral("CmdLtdZd"), QStringLiteral("select * from 制度")},
          {QStringLiteral("CmdFhd"), QStringLiteral("select * from 发货单")},
          {QStringLiteral("CmdWorkJl"), QStringLiteral("select * from 工时记录")},
      }
{
}

const DataEnvironment::Command* DataEnvironment::command(const QString& name) const
{
    for (const Command& c : commands_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The new text stays for later runs too, since running a command does not put the constructor's
// text back.
bool DataEnvironment::setCommandText(const QString& name, const QString& text)
{
    for (Command& c : commands_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            c.text = text;
            return true;
        }
    return false;
}

ResultSet DataEnvironment::runCommand(const QString& name, const QVariantList& params)
{
    const Command* c = command(name);
    if (!c)
        throw DbError(QStringLiteral("找不到命令：") + name);
    conn.Open();
    QSqlQuery q = conn.db().query(c->text, params);
    return ResultSet::fromQuery(q);
}

int DataEnvironment::run(const QString& sql, const QVariantList& params)
{
    int changed = 0;
    runGroup([&](Connection& c) { changed = c.Execute(sql, params); });
    return changed;
}

// The body must not call run or runGroup on the same object: the inner call closes conn, and the
// next Execute of the outer group throws.
void DataEnvironment::runGroup(const std::function<void(Connection&)>& body)
{
    conn.Open();
    try {
        conn.db().transaction([&] { body(conn); });
    } catch (...) {
        conn.Close();
        throw;
    }
    conn.Close();
}

FrmRpt* DataEnvironment::showReport(QWidget* parent, const QString& reportName, const QVariantList& params,
                                    const QVariantMap& fields)
{
    const report::BuiltIn* rpt = report::builtInReport(reportName);
    // An unknown report is raised inside read so that attempt handles it like a failed query.
    const auto read = [&] {
        if (!rpt)
            throw DbError(QStringLiteral("找不到报表：") + reportName);
        return runCommand(rpt->command, params);
    };
    const auto rows = ui::attempt(parent, read, QStringLiteral("打开记录集错误"));
    if (!rows) {
        conn.Close();
        return nullptr;
    }
    // Rows exist only when rpt was found, so it can be dereferenced here. The callback holds this,
    // so the environment must outlive the report window.
    return FrmRpt::showBuiltIn(parent, *rpt, *rows, fields, [this] { conn.Close(); });
}

DataEnvironment& Data1()
{
    static DataEnvironment de;
    return de;
}

}  // namespace cc
