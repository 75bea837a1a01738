#include "schema/Schema.h"

namespace schema {

QList<Table> voucherTables()
{
    return {};
}

}  // namespace schema
