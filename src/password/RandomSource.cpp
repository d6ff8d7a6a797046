#include "password/RandomSource.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"

#include <cerrno>
#include <cstddef>
#include <limits>
#include <sys/random.h>

namespace {

std::uint32_t RandomWord() {
    std::uint32_t word = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&word);
    std::size_t filled = 0;
    while (filled < sizeof word) {
        const ssize_t got =
            RetryInterrupted([&] { return getrandom(bytes + filled, sizeof word - filled, 0); });
        if (got < 0) {
            throw Exception("RandomUpTo - The system random generator failed.");
        }
        filled += static_cast<std::size_t>(got);
    }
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
