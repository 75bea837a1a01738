#pragma once
// A window's record sources work on the connection of the login context the
// window was given.

#include <initializer_list>

#include "core/Session.h"
#include "datacontrols/RecordSource.h"

namespace cc {

inline void useSession(const Session& session, std::initializer_list<RecordSource*> sources)
{
    for (RecordSource* s : sources)
        s->setDb(session.db);
}

}  // namespace cc
