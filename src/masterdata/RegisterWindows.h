#pragma once

namespace cc::masterdata {

// Puts the product, packaging and carton windows into the window registry
// in place of their placeholders, and the company rules report into the
// report layer.
void registerMasterdataWindows();

}  // namespace cc::masterdata
