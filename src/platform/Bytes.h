#pragma once

#include "platform/Wipe.h"

#include <cstdint>
#include <vector>

namespace zweifisch {

// A byte array. Its memory is zeroed whenever it is released, so it may hold
// passwords, seeds and keys without further care.
using TBytes = std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>>;

} // namespace zweifisch
