#pragma once

#include <cstddef>

namespace zweifisch {

// Keeps the pages that hold a secret (a key schedule, a password copy) in
// memory, so that they are never written to swap. Best effort: where the
// system refuses (a lock limit reached), the secret stays usable, merely
// unlocked. Locks nest per page: a page shared by several secrets stays
// locked until the last of them is released. Thread-safe.
void LockSecretMemory(const void* address, std::size_t count) noexcept;
void UnlockSecretMemory(const void* address, std::size_t count) noexcept;

// Secrets are small; a larger buffer (a work buffer of file data) is not
// locked, so that it cannot use up the lock limit the keys need.
inline constexpr std::size_t MaxLockedSecret = 16 * 1024;

} // namespace zweifisch
