#include "platform/Wipe.h"

#include <cstring>

namespace zweifisch {

void SecureZero(void* buffer, std::size_t count) noexcept {
    if (buffer == nullptr || count == 0) {
        return;
    }
    // A volatile function pointer keeps the compiler from proving the store dead.
    static void* (*const volatile setMemory)(void*, int, std::size_t) = std::memset;
    setMemory(buffer, 0, count);
}

} // namespace zweifisch
