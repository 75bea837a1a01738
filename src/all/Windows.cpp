#include "all/Windows.h"

namespace cc {

void registerAllWindows()
{
}

}  // namespace cc
