#pragma once

namespace cc {

// Puts the review, voucher and payment windows into the window registry and
// the voucher commit into the preview's print.
void registerVoucherWindows();

}  // namespace cc
