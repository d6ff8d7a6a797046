#include "platform/PageLock.h"

#include <windows.h>

namespace zweifisch {

std::uintptr_t SystemPageSize() noexcept {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

// Windows keeps a locked page in the working set; the number of such pages
// is bounded by the process's minimum working set, which is plenty for the
// few pages of keys and passwords.
bool LockPage(void* page, std::size_t size) noexcept {
    return ::VirtualLock(page, size) != 0;
}

void UnlockPage(void* page, std::size_t size) noexcept {
    ::VirtualUnlock(page, size);
}

} // namespace zweifisch
