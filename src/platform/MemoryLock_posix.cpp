/*
 * The POSIX page size comes from sysconf, and pages are pinned with mlock and released with
 * munlock.
 */
#include "platform/PageLock.h"

#include <sys/mman.h>
#include <unistd.h>

namespace zweifisch {

std::uintptr_t SystemPageSize() noexcept {
    return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
}

bool LockPage(void* page, std::size_t size) noexcept {
    return ::mlock(page, size) == 0;
}

void UnlockPage(void* page, std::size_t size) noexcept {
    ::munlock(page, size);
}

} // namespace zweifisch
