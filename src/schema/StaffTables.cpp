#include "schema/Schema.h"

namespace schema {

namespace {
Table table(const QString& name, QList<Column> columns, QList<Index> indexes = {})
{
    return Table{name, QStringLiteral("staff"), std::move(columns), std::move(indexes), {}};
}
}  // namespace

QList<Table> staffTables()
{
    QList<Table> out;

    // The staff file. name holds the pinyin initials of 姓名, stored when the
    // employee is added; the production orders pick their persons from here too.
    // The employee lookups find a person by initials, letter case ignored, or
    // by the name without its blanks: each served by an index of that value.
    out << table(QStringLiteral("ygb"),
                 {text(QStringLiteral("姓名")), text(QStringLiteral("name")), text(QStringLiteral("电话")),
                  text(QStringLiteral("地址")), text(QStringLiteral("备注")), identity()},
                 {throughIndex(QStringLiteral("upper"), QStringLiteral("name")),
                  throughIndex(QStringLiteral("TRIM"), QStringLiteral("姓名")),
                  // The staff window's searches: each box's "contains", the
                  // initials with letter case ignored; the production
                  // orders' initials as typed.
                  containsIgnoringCaseIndex(QStringLiteral("name")), containsIndex(QStringLiteral("姓名")),
                  containsIndex(QStringLiteral("电话")), containsIndex(QStringLiteral("地址")),
                  containsIndex(QStringLiteral("name"))});

    // One employee on one day, each half-day either present/absent (上午,
    // 下午) or in hours (上午工时, 下午工时). A month is stored once: the
    // unique (姓名, 日期) key refuses a second set of rows for the same days.
    out << table(QStringLiteral("工时记录"),
                 {text(QStringLiteral("姓名")), text(QStringLiteral("月份")), date(QStringLiteral("日期")),
                  integer(QStringLiteral("上午")), integer(QStringLiteral("下午")), real(QStringLiteral("上午工时")),
                  real(QStringLiteral("下午工时")), real(QStringLiteral("中午加班")), real(QStringLiteral("晚上加班")),
                  text(QStringLiteral("备注")), identity()},
                 {{{QStringLiteral("姓名"), QStringLiteral("日期")}, true},
                  {{QStringLiteral("月份"), QStringLiteral("姓名")}, false}});

    // Summary sentences of the all-employees run. Each opening of the
    // summary window works on its own rows, keyed by its run (in 工作站,
    // registered in 工作批次).
    out << table(QStringLiteral("工时汇总"),
                 {text(QStringLiteral("姓名")), text(QStringLiteral("月份")), longText(QStringLiteral("月度汇总")),
                  text(QStringLiteral("工作站")), identity()},
                 {{{QStringLiteral("工作站"), QStringLiteral("月份")}, false}});

    return out;
}

}  // namespace schema
