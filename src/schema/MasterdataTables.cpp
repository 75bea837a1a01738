#include "schema/Schema.h"

namespace schema {

QList<Table> masterdataTables()
{
    return {};
}

}  // namespace schema
