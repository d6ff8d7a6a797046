/*
 * Reads in a loop over ReadSome, so the caller gets all count bytes unless the end or an error
 * comes first. A result below count means the end was reached.
 */
#include "platform/PosixFiles.h"

#include <cstdint>

namespace zweifisch {

// Built on each system's ReadSome.
std::int64_t ReadFully(int descriptor, void* buffer, std::size_t count) noexcept {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t filled = 0;
    while (filled < count) {
        const std::int64_t got = ReadSome(descriptor, bytes + filled, count - filled);
        if (got < 0) {
            return -1;
        }
        // A zero return means the end: stop and report the bytes gathered so far.
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

} // namespace zweifisch
