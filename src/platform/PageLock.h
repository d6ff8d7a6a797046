#pragma once

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// The system's calls behind MemoryLock: its page size, and keeping a page in
// memory (mlock on POSIX, VirtualLock on Windows).
std::uintptr_t SystemPageSize() noexcept;
// True when the page is locked now.
bool LockPage(void* page, std::size_t size) noexcept;
void UnlockPage(void* page, std::size_t size) noexcept;

} // namespace zweifisch
