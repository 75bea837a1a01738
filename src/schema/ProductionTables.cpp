#include "schema/Schema.h"

namespace schema {

QList<Table> productionTables()
{
    QList<Table> out;
    // Stock items: created by stock production orders, read by the stock view.
    out << Table{QStringLiteral("库存表"),
                 QStringLiteral("production"),
                 {text(QStringLiteral("代号")), text(QStringLiteral("品名")), real(QStringLiteral("现存数量")),
                  text(QStringLiteral("单位")), real(QStringLiteral("已用数量"), 0), text(QStringLiteral("主管")),
                  text(QStringLiteral("备注")), identity(QStringLiteral("ID"))},
                 {{{QStringLiteral("代号")}, false}, {{QStringLiteral("品名")}, false}},
                 {}};
    return out;
}

}  // namespace schema
