#pragma once
// The master-data windows in the program's window registry.

namespace cc::masterdata {

// Registers the stock view, the customer and supplier registers and
// searches, and purchase entry, replacing the shell's placeholders.
void registerMasterdataWindows();

}  // namespace cc::masterdata
