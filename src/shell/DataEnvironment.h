#pragma once
// The shared data environment Data1: the connection conn on ConnStr, opened
// and closed by its callers around a statement or a report, and the named
// commands whose rows the built-in reports print.
//
//     auto& de = cc::Data1();
//     de.run("DELETE FROM 工时汇总");                          // statement run
//     de.runGroup([&](auto& c) { c.Execute(del, {month}); c.Execute(ins, {month}); });  // all or nothing
//     de.setCommandText("CmdWorkJl", "select * from 工时记录 where 姓名 = ? and 月份 = ? order by 日期");
//     de.showReport(this, "DWorker", {name, month}, {{"LabZj", text}});  // report run

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/ResultSet.h"

class QWidget;
class FrmRpt;

namespace cc {

class DataEnvironment {
public:
    struct Command {
        QString name;
        QString text;
    };

    // The connection conn: always on the configured connection string.
    class Connection {
    public:
        QString ConnectionString() const;
        // Opens conn (a second open keeps it open); throws DbError.
        void Open();
        void Close();
        bool isOpen() const { return db_.has_value(); }
        // Runs one statement with bound values on the open connection.
        int Execute(const QString& sql, const QVariantList& params = {});
        const Db& db() const;

    private:
        std::optional<Db> db_;
    };

    DataEnvironment();

    Connection conn;

    // A command by name, letter case ignored; nullptr when there is none.
    const Command* command(const QString& name) const;
    // Replaces a command's text. Values the text needs are '?' marks, given
    // as bound values when it runs. Returns false for an unknown command.
    bool setCommandText(const QString& name, const QString& text);
    // Runs a command on conn (opened when closed) and returns its rows.
    // Throws DbError; an unknown command throws too.
    ResultSet runCommand(const QString& name, const QVariantList& params = {});

    // A statement run: open conn, execute, close conn (also on failure).
    // Returns the number of rows changed; throws DbError.
    int run(const QString& sql, const QVariantList& params = {});
    // A group of statements run together in one opening of conn and in one
    // transaction: all of them are kept, or (when one throws) none of them.
    // The error is passed on once the transaction is rolled back and conn
    // closed.
    void runGroup(const std::function<void(Connection&)>& body);

    // A report run: opens conn, runs the built-in report's command with the
    // bound values, shows the report modally and closes conn when the report
    // window closes. A failure shows the error box ("打开记录集错误") and
    // returns nullptr with conn closed.
    FrmRpt* showReport(QWidget* parent, const QString& report, const QVariantList& params = {},
                       const QVariantMap& fields = {});

private:
    QList<Command> commands_;
};

// The one data environment of the program.
DataEnvironment& Data1();

}  // namespace cc
