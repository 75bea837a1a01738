#pragma once

namespace cc {

// Puts the staff windows into the window registry and the layout of the
// built-in report DWorker into the report list.
void registerStaffWindows();

}  // namespace cc
