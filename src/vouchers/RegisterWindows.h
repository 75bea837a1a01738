#pragma once

namespace cc {

// Puts the review, voucher and payment windows into the window registry.
void registerVoucherWindows();

}  // namespace cc
