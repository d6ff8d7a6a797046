#pragma once

#include "platform/MemoryLock.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace zweifisch {

// Overwrites count bytes at buffer with zeros in a way the optimiser may not
// drop, even when the memory is freed right afterwards.
void SecureZero(void* buffer, std::size_t count) noexcept;

// Zeroes every byte a secret occupies: the whole capacity of a string or
// vector (what lies past its size may still hold an older, longer secret), or
// the whole of an array or plain object.
template <typename T> void Wipe(T& secret) noexcept {
    if constexpr (requires {
                      secret.data();
                      secret.capacity();
                  }) {
        SecureZero(secret.data(), secret.capacity() * sizeof(*secret.data()));
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "Wipe needs a container or plain bytes");
        SecureZero(std::addressof(secret), sizeof(T));
    }
}

// Wipes a secret on every way out of the scope it is declared in. Declare it
// right after the secret, so that it runs before the secret is released.
template <typename T> class TWipeGuard {
public:
    explicit TWipeGuard(T& secret) noexcept : FSecret(secret) {}
    ~TWipeGuard() { Wipe(FSecret); }
    TWipeGuard(const TWipeGuard&) = delete;
    TWipeGuard& operator=(const TWipeGuard&) = delete;
    TWipeGuard(TWipeGuard&&) = delete;
    TWipeGuard& operator=(TWipeGuard&&) = delete;

private:
    T& FSecret;
};

// An allocator that zeroes every block before it goes back to the heap, so a
// container of secret bytes leaves nothing behind when it grows, shrinks or
// dies, also on error paths. Small blocks (keys, seeds, password bytes) are
// kept out of swap while they live.
template <typename T> struct TWipingAllocator {
    using value_type = T;

    TWipingAllocator() noexcept = default;
    template <typename U> TWipingAllocator(const TWipingAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        T* block = std::allocator<T>().allocate(n);
        LockSecretMemory(block, n * sizeof(T));
        return block;
    }
    void deallocate(T* p, std::size_t n) noexcept {
        SecureZero(p, n * sizeof(T));
        UnlockSecretMemory(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const TWipingAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

} // namespace zweifisch
