#pragma once

namespace cc {

// Puts the production windows into the window registry.
void registerProductionWindows();

}  // namespace cc
