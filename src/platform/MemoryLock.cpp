/*
 * Page locking with per-page reference counts. A global map from page start to a user count and
 * the lock result is guarded by one mutex. A lock increments every page the range touches and asks
 * the system only on the first use. An unlock decrements, releases a page that really got locked,
 * and erases it at zero. Both calls ignore null, empty and oversized ranges by the same test, so a
 * skipped lock is matched by a skipped unlock for the same address and count.
 */
#include "platform/MemoryLock.h"

#include "platform/PageLock.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace zweifisch {

namespace {

// Users counts the live secrets on the page; Locked records whether the system lock succeeded.
struct TPageLock {
    int Users = 0;
    bool Locked = false;
};

// Function-local statics are built on first use, so no start-up order between files matters.
std::mutex& LockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::uintptr_t, TPageLock>& Pages() {
    static std::map<std::uintptr_t, TPageLock> pages;
    return pages;
}

std::uintptr_t PageSize() {
    static const std::uintptr_t size = SystemPageSize();
    return size;
}

// Calls visit(page start) for every page that [address, address + count) touches.
template <typename Visit> void ForEachPage(const void* address, std::size_t count, Visit visit) {
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t page = PageSize();
    // The mask assumes a power-of-two page size. Example: page 4096, address 0x1FF0, count 32
    // visits 0x1000 and 0x2000.
    for (std::uintptr_t at = start & ~(page - 1); at < start + count; at += page) {
        visit(at);
    }
}

} // namespace

void LockSecretMemory(const void* address, std::size_t count) noexcept {
    if (address == nullptr || count == 0 || count > MaxLockedSecret) {
        return;
    }
    try {
        const std::lock_guard<std::mutex> guard(LockMutex());
        ForEachPage(address, count, [](std::uintptr_t page) {
            TPageLock& lock = Pages()[page];
            // Only the first user locks; later users of an already counted page just raise the
            // count.
            if (lock.Users++ == 0) {
                lock.Locked = LockPage(reinterpret_cast<void*>(page), PageSize());
            }
        });
    } catch (...) {
        // No memory for the bookkeeping: the secret stays unlocked.
    }
}

void UnlockSecretMemory(const void* address, std::size_t count) noexcept {
    if (address == nullptr || count == 0 || count > MaxLockedSecret) {
        return;
    }
    try {
        const std::lock_guard<std::mutex> guard(LockMutex());
        ForEachPage(address, count, [](std::uintptr_t page) {
            auto found = Pages().find(page);
            // A page never counted, or still used by another secret, is left as it is.
            if (found == Pages().end() || --found->second.Users > 0) {
                return;
            }
            if (found->second.Locked) {
                UnlockPage(reinterpret_cast<void*>(page), PageSize());
            }
            Pages().erase(found);
        });
    } catch (...) {
        // The mutex could not be taken; the pages stay locked.
    }
}

} // namespace zweifisch
