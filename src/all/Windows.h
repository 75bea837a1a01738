#pragma once

namespace cc {

// Puts every subsystem's windows into the shell's window registry.
void registerAllWindows();

}  // namespace cc
