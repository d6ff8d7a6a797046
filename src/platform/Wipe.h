#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Overwrites count bytes at buffer with zeros in a way the optimiser may not
// drop, even when the memory is freed right afterwards.
void SecureZero(void* buffer, std::size_t count) noexcept;

// An allocator that zeroes every block before it goes back to the heap, so a
// container of secret bytes leaves nothing behind when it grows, shrinks or
// dies, also on error paths.
template <typename T> struct TWipingAllocator {
    using value_type = T;

    TWipingAllocator() noexcept = default;
    template <typename U> TWipingAllocator(const TWipingAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        SecureZero(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const TWipingAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};
