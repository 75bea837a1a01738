#include "schema/Schema.h"

namespace schema {

QList<Table> productionTables()
{
    return {};
}

}  // namespace schema
