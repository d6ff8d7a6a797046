#pragma once

#include <atomic>

namespace zweifisch {

// A request to stop an operation, made from any thread or from a signal
// handler, and checked by the operation between pieces of its work. Once
// cancelled it stays cancelled until Reset().
class TCancelToken {
public:
    TCancelToken() = default;
    TCancelToken(const TCancelToken&) = delete;
    TCancelToken& operator=(const TCancelToken&) = delete;

    // Async-signal-safe: a lock-free store.
    void Cancel() noexcept { FCancelled.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool IsCancelled() const noexcept {
        return FCancelled.load(std::memory_order_relaxed);
    }
    // Ready for the next operation.
    void Reset() noexcept { FCancelled.store(false, std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
    std::atomic<bool> FCancelled{false};
};

} // namespace zweifisch
