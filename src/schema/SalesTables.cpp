#include "schema/Schema.h"

namespace schema {

QList<Table> salesTables()
{
    return {};
}

}  // namespace schema
