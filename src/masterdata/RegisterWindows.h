#pragma once
// The master-data windows in the program's window registry.

namespace cc::masterdata {

// Puts the product, packaging, carton, stock, customer, supplier and purchase
// windows into the window registry, and the company rules report into the
// report layer.
void registerMasterdataWindows();

}  // namespace cc::masterdata
