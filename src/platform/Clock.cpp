/*
 * Provides the local wall-clock time as fractional days and a raw 64-bit tick count. Now combines
 * the system clock with the UTC offset from the platform's LocalTime functions. TimeStampCounter
 * reads a processor counter or falls back to a library clock.
 */
#include "platform/Clock.h"

#include "platform/LocalTime.h"

#include <chrono>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace zweifisch {

double Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The sub-second part is what to_time_t drops, measured back from the whole second.
    const auto fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds))
            .count();
    // Seconds since the Unix epoch in local time, then shifted to the 1899 epoch
    // (25569 days apart).
    const double localSeconds =
        static_cast<double>(seconds) + static_cast<double>(UtcOffsetSeconds(seconds)) + fraction;
    // For example, midnight of 1 January 1970 local time gives 25569.0, and noon that day gives
    // 25569.5.
    return localSeconds / 86400.0 + 25569.0;
}

std::uint64_t TimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#elif defined(__aarch64__)
    std::uint64_t ticks = 0;
    // The AArch64 virtual counter register.
    asm volatile("mrs %0, cntvct_el0" : "=r"(ticks));
    return ticks;
#else
    // The raw tick count of the clock's own period.
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
}

} // namespace zweifisch
