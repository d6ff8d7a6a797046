#include "password/RandomSource.h"

#include "platform/SystemRandom.h"

#include <limits>

namespace zweifisch {

namespace {

std::uint32_t RandomWord() {
    std::uint32_t word = 0;
    SystemRandomBytes(&word, sizeof word);
    return word;
}

} // namespace

std::uint32_t RandomUpTo(std::uint32_t bound) {
    if (bound == std::numeric_limits<std::uint32_t>::max()) {
        return RandomWord();
    }
    const std::uint64_t range = std::uint64_t{bound} + 1;
    // The largest multiple of range that fits in 32 bits; words at or above it
    // would favour the low values and are drawn again.
    const std::uint64_t accepted = (std::uint64_t{1} << 32) / range * range;
    for (;;) {
        const std::uint64_t word = RandomWord();
        if (word < accepted) {
            return static_cast<std::uint32_t>(word % range);
        }
    }
}

} // namespace zweifisch
