#include "platform/SystemRandom.h"

#include "platform/Exception.h"

#include <algorithm>
#include <limits>
#include <windows.h>

#include <bcrypt.h>

namespace zweifisch {

void SystemRandomBytes(void* buffer, std::size_t length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    // The system-preferred generator needs no algorithm handle; one call
    // takes at most 4 GiB - 1 bytes.
    while (length > 0) {
        const auto piece =
            static_cast<ULONG>(std::min<std::size_t>(length, std::numeric_limits<ULONG>::max()));
        if (!BCRYPT_SUCCESS(
                BCryptGenRandom(nullptr, bytes, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            throw Exception("RandomUpTo - The system random generator failed.");
        }
        bytes += piece;
        length -= piece;
    }
}

} // namespace zweifisch
