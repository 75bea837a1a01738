#pragma once

namespace cc {

// Puts the system administration windows and tools into the window registry.
void registerAdministrationWindows();

}  // namespace cc
