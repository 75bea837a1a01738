#pragma once

namespace cc {

// Puts the sales windows into the window registry.
void registerSalesWindows();

}  // namespace cc
