#include "schema/Schema.h"

namespace schema {

QList<Table> staffTables()
{
    return {};
}

}  // namespace schema
