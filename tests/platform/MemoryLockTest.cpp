#include "platform/MemoryLock.h"
#include "platform/Wipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace zweifisch {

namespace {

// The process's locked memory in KiB, as the system counts it.
long LockedKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmLck:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// AddressSanitizer replaces mlock with a call that locks nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LocksReachTheSystem = false;
#else
constexpr bool LocksReachTheSystem = true;
#endif

bool CanLockAPage() {
#ifdef _WIN32
    return false; // Windows shows no count of locked pages to check against
#else
    struct rlimit limit {};
    return LocksReachTheSystem && ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 64 * 1024);
#endif
}

long PageKiB() {
#ifdef _WIN32
    return 4;
#else
    return ::sysconf(_SC_PAGESIZE) / 1024;
#endif
}

// Locking and unlocking nest and never fail, whatever the system allows.
TEST(MemoryLockTest, LockingIsBestEffortAndBalanced) {
    std::vector<std::uint8_t> secret(64, 0x5A);
    for (int round = 0; round < 3; ++round) {
        LockSecretMemory(secret.data(), secret.size());
        LockSecretMemory(secret.data() + 8, 8);
        UnlockSecretMemory(secret.data() + 8, 8);
        UnlockSecretMemory(secret.data(), secret.size());
    }
    LockSecretMemory(nullptr, 10);
    LockSecretMemory(secret.data(), 0);
    EXPECT_EQ(secret, std::vector<std::uint8_t>(64, 0x5A));
}

// Two secrets on one page: the page stays locked until both are released.
TEST(MemoryLockTest, LocksNestPerPage) {
    if (LockedKiB() < 0 || !CanLockAPage()) {
        GTEST_SKIP() << "no locked-memory count, no lock allowance or no real locks here";
    }
    const long page = PageKiB();
    // A whole page inside a block of two.
    const auto pageBytes = static_cast<std::size_t>(page) * 1024;
    std::vector<unsigned char> block(2 * pageBytes);
    const auto start = reinterpret_cast<std::uintptr_t>(block.data());
    auto* bytes = block.data() + (pageBytes - start % pageBytes) % pageBytes;
    const long before = LockedKiB();
    struct Step {
        bool Lock;
        std::size_t Offset;
        long Locked; // pages locked afterwards
    };
    for (const Step& step :
         {Step{true, 0, 1}, Step{true, 100, 1}, Step{false, 0, 1}, Step{false, 100, 0}}) {
        step.Lock ? LockSecretMemory(bytes + step.Offset, 32)
                  : UnlockSecretMemory(bytes + step.Offset, 32);
        EXPECT_EQ(LockedKiB() - before, step.Locked * page)
            << (step.Lock ? "lock " : "unlock ") << step.Offset;
    }
}

// A container of secret bytes is locked while it lives, a large work buffer
// is not (it would use up the allowance the keys need).
TEST(MemoryLockTest, WipingContainersOfSecretsAreLocked) {
    if (LockedKiB() < 0 || !CanLockAPage()) {
        GTEST_SKIP() << "no locked-memory count, no lock allowance or no real locks here";
    }
    const long before = LockedKiB();
    {
        std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>> key(32, 0x5A);
        EXPECT_GT(LockedKiB(), before);
        std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>> work(1 << 20);
        const long withKey = LockedKiB();
        EXPECT_LE(withKey - before, 2 * PageKiB());
    }
    EXPECT_EQ(LockedKiB(), before);
}

} // namespace

} // namespace zweifisch
