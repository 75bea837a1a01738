/*
 * Each operation on Dsys opens a connection, does its work and closes it again, under one shared
 * connection name, so operations must not be nested. The check and the clearing first reduce the
 * ticked names to those of the fixed list and return failures as text in their results, while
 * ClsUsers lets a DbError pass to its caller. ClsUsers builds its statements from one column list
 * and binds the values by position, so both must keep the same order.
 */
#include "administration/DatabaseCheckStore.h"

#include <QFileInfo>

#include "core/Secrets.h"

namespace cc::admin {

namespace {

const QString DsysConnection = QStringLiteral("cc:dsys");

// Closes the Dsys connection when the operation is over, however it ends.
struct DsysSession {
    Db db;
    explicit DsysSession(const ConnectionSettings& dbSettings) : db(openDsys(dbSettings)) {}
    ~DsysSession() { closeDsys(); }
};

// Walks the fixed list and not the ticks, so foreign names drop out and a name ticked twice counts
// once: the ticks 账单, pet, x, pet give pet, 账单. The names that clearTables joins into SQL text
// therefore come from the list alone.
QStringList tickedInListOrder(const QStringList& ticked)
{
    QStringList out;
    for (const QString& name : checkedTableNames())
        if (ticked.contains(name))
            out << name;
    return out;
}

}  // namespace

const QStringList& checkedTableNames()
{
    // This order is also the order in which clearTables locks the tables, so two clearings running
    // at once take their locks in the same sequence.
    static const QStringList names = {
        QStringLiteral("pet"),      QStringLiteral("petkh"),    QStringLiteral("printhzd"),     QStringLiteral("printscd"),
        QStringLiteral("ygb"),      QStringLiteral("出口委托"), QStringLiteral("包装明细"),     QStringLiteral("工具栏"),
        QStringLiteral("报价产品明细"), QStringLiteral("报价单"), QStringLiteral("日常生产明细"), QStringLiteral("日记账"),
        QStringLiteral("权限设置"), QStringLiteral("核账单"),   QStringLiteral("生产单"),       QStringLiteral("生产总账"),
        QStringLiteral("生产明细账"), QStringLiteral("类别"),   QStringLiteral("系统人员"),     QStringLiteral("纸箱表"),
        QStringLiteral("自定义工具栏"), QStringLiteral("订单"), QStringLiteral("账单")};
    return names;
}

ConnectionSettings dsysSettings(const ConnectionSettings& main, const QString& name)
{
    ConnectionSettings s = main;
    s.database = name;
    return s;
}

Db openDsys(const ConnectionSettings& dsys)
{
    // SQLite by default creates a missing file on opening, so an absent one has to be refused
    // before the connection is tried.
    if (dsys.engine() == Engine::Sqlite && !QFileInfo(dsys.sqliteFile()).isFile())
        throw DbError(QStringLiteral("数据库文件不存在：") + dsys.sqliteFile());
    return Db::openSeparate(dsys, DsysConnection, false);
}

void closeDsys() { Db::close(DsysConnection); }

CheckResult checkTables(const ConnectionSettings& dsys, const QStringList& ticked)
{
    CheckResult result;
    const QStringList names = tickedInListOrder(ticked);
    if (names.isEmpty())
        return result;
    try {
        DsysSession s(dsys);
        for (const QString& name : names)
            result.lines << (s.db.tableExists(name) ? QStringLiteral("表  ") + name + QStringLiteral("  配置正常")
                                                    : QStringLiteral("表") + name + QStringLiteral("不存在"));
    } catch (const DbError& e) {
        result.unreachable = e.description();
        // A failure halfway drops the lines gathered so far, so that a partial list is not taken
        // for the whole answer.
        result.lines.clear();
    }
    return result;
}

// The outer try covers opening Dsys and looking up the tables and fills unreachable; the inner one
// covers the transaction and fills reason. With nothing ticked Dsys is not even opened.
ClearResult clearTables(const ConnectionSettings& dsys, const QStringList& ticked)
{
    ClearResult result;
    const QStringList names = tickedInListOrder(ticked);
    if (names.isEmpty())
        return result;
    try {
        DsysSession s(dsys);
        QStringList present;
        // The conditional chooses the list that receives the name: tables found go to present, the
        // others straight to failed.
        for (const QString& name : names)
            (s.db.tableExists(name) ? present : result.failed) << name;
        try {
            s.db.transaction([&] {
                // Every table whole, in list order, before any row: a
                // workstation writing several rows of one waits for the
                // clearing (or it for them) instead of deadlocking.
                for (const QString& name : present)
                    s.db.lockWholeTable(name);
                for (const QString& name : present) {
                    s.db.exec(QStringLiteral("DELETE FROM ") + s.db.id(name));
                    // The emptied table's search tables emptied with it, even
                    // where a trigger was missing, and its triggers there again.
                    rebuildContainsTables(s.db, name);
                }
            });
        } catch (const DbError& e) {
            result.reason = e.description();
            // The rollback leaves no table emptied, so failed is replaced by all names. With pet,
            // ygb and 订单 ticked and ygb absent, failed holds ygb at first; if clearing 订单 then
            // fails, it holds all three.
            result.failed = names;
        }
    } catch (const DbError& e) {
        result.unreachable = e.description();
        result.failed = names;
    }
    return result;
}

// The nine values in the order of UserColumns. The password is trimmed before hashing, so blanks
// around it do not count.
QVariantList ClsUsers::values() const
{
    return {Name.trimmed(),        passwords::hash(PasswordS.trimmed()), EngineerUse.trimmed(),
            PurchaseUse.trimmed(), SalesUse.trimmed(),                   StocksUse.trimmed(),
            ManpowerUse.trimmed(), ClientUse.trimmed(),                  ManageUse.trimmed()};
}

namespace {
// The second entry must stay Password, where values() puts the hash; a column added here needs its
// value at the same place there.
const QStringList UserColumns = {QStringLiteral("Name"),        QStringLiteral("Password"),  QStringLiteral("EngineerUse"),
                                 QStringLiteral("PurchaseUse"), QStringLiteral("SalesUse"),  QStringLiteral("StocksUse"),
                                 QStringLiteral("ManpowerUse"), QStringLiteral("ClientUse"), QStringLiteral("ManageUse")};
}

void ClsUsers::Insert() const
{
    DsysSession s(dsys_);
    QStringList cols, marks;
    for (const QString& c : UserColumns) {
        cols << s.db.id(c);
        marks << QStringLiteral("?");
    }
    s.db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(s.db.id(QStringLiteral("Users")), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values());
}

// Name is among the columns set, so a user can be renamed; that is why the row is sought by the
// original name. All nine columns are written, an empty member included, and PasswordS is hashed
// here, so it has to hold the password as typed.
void ClsUsers::Update(const QString& oriName) const
{
    DsysSession s(dsys_);
    QStringList sets;
    for (const QString& c : UserColumns)
        sets << s.db.id(c) + QStringLiteral(" = ?");
    QVariantList params = values();
    // The tenth parameter, for the placeholder in WHERE after the nine in SET.
    params << oriName.trimmed();
    s.db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(s.db.id(QStringLiteral("Users")), sets.join(QStringLiteral(", ")), s.db.id(QStringLiteral("Name"))),
              params);
}

// Uses only the argument, not the members; a name without a row deletes nothing and raises no
// error.
void ClsUsers::Delete(const QString& name) const
{
    DsysSession s(dsys_);
    s.db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(s.db.id(QStringLiteral("Users")), s.db.id(QStringLiteral("Name"))),
              {name.trimmed()});
}

bool ClsUsers::In_DB(const QString& name) const
{
    DsysSession s(dsys_);
    return s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                           .arg(s.db.id(QStringLiteral("系统人员")), s.db.id(QStringLiteral("用户名"))),
                       {name.trimmed()})
               .toInt() > 0;
}

}  // namespace cc::admin
