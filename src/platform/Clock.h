#pragma once

#include <cstdint>

namespace zweifisch {

// The current local date and time as days since 30 December 1899, 00:00,
// with the time of day as the fraction (the usual desktop date format).
double Now();

// A free-running, fast-changing 64-bit count: the processor's time-stamp
// counter where there is one, otherwise a nanosecond clock.
std::uint64_t TimeStampCounter();

} // namespace zweifisch
