#pragma once

#include "platform/Wipe.h"

#include <cstddef>

namespace zweifisch {

namespace twofish {

// The vector kernels spill state words, and some copy key tables, into their
// stack frames. Called right after such a kernel from the same caller, this
// zeroes Bytes of stack at the same depth, which covers the kernel's frame
// when Bytes is larger.
template <std::size_t Bytes> __attribute__((noinline)) void BurnStack() {
    unsigned char frame[Bytes];
    SecureZero(frame, sizeof frame);
}

} // namespace twofish

} // namespace zweifisch
