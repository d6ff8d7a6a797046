/*
 * Fills a buffer from the kernel's random generator: getrandom on Linux and arc4random_buf
 * elsewhere.
 */
#include "platform/SystemRandom.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"

#include <cstdlib>
#ifdef __linux__
#include <sys/random.h>
#endif

namespace zweifisch {

void SystemRandomBytes(void* buffer, std::size_t length) {
#ifdef __linux__
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop asks again for the rest until
    // all length bytes are filled. A negative result throws, and a length of 0 never enters the
    // loop.
    while (filled < length) {
        const ssize_t got =
            RetryInterrupted([&] { return getrandom(bytes + filled, length - filled, 0); });
        if (got < 0) {
            throw Exception("RandomUpTo - The system random generator failed.");
        }
        filled += static_cast<std::size_t>(got);
    }
#else
    // macOS and the BSDs: the kernel's generator, which cannot fail.
    arc4random_buf(buffer, length);
#endif
}

} // namespace zweifisch
