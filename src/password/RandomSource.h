#pragma once

#include <cstdint>

namespace zweifisch {

// A uniformly distributed integer from 0 to Bound, both included, drawn from the
// operating system's cryptographic generator. Rejection sampling keeps every
// value equally likely. Throws Exception when the system generator fails.
std::uint32_t RandomUpTo(std::uint32_t bound);

} // namespace zweifisch
