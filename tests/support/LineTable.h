#pragma once
// A small line table with review and issue columns for the data-control
// tests: created in the test database from its own record.

#include "core/Db.h"
#include "schema/Schema.h"

namespace testing {

inline schema::Table lineTable()
{
    using namespace schema;
    Table t{QStringLiteral("测试明细"), QStringLiteral("tests"), {}, {}, {}};
    t.columns = {text(QStringLiteral("单号")),      text(QStringLiteral("货号")),   real(QStringLiteral("数量")),
                 real(QStringLiteral("单价")),      yesNo(QStringLiteral("是否开单")), text(QStringLiteral("凭证号")),
                 text(QStringLiteral("审核人")),    yesNo(QStringLiteral("CK")),    dateTime(QStringLiteral("日期")),
                 identity()};
    return t;
}

// Creates the table; returns its record.
inline schema::Table createLineTable(const cc::Db& db)
{
    const schema::Table t = lineTable();
    for (const QString& stmt : schema::createStatements(t, db.engine()))
        db.query(stmt);
    return t;
}

// Adds a line; returns its identity.
inline QVariant addLine(const cc::Db& db, const QString& dh, const QString& hh, double qty, double price = 0, int ck = 0)
{
    return db.insert(lineTable(), {{QStringLiteral("单号"), dh},
                                   {QStringLiteral("货号"), hh},
                                   {QStringLiteral("数量"), qty},
                                   {QStringLiteral("单价"), price},
                                   {QStringLiteral("CK"), ck},
                                   {QStringLiteral("凭证号"), QStringLiteral("0")}});
}

}  // namespace testing
