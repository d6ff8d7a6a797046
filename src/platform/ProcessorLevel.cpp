/*
 * Works out once per process how much of the vector instruction set the fast paths may use. Detect
 * asks the compiler's processor checks, DetectedProcessorLevel keeps that answer, and
 * ProcessorLevel keeps it again after LimitedProcessorLevel has lowered it by the environment
 * variable. Names and the enum share one order, which both the name lookup and the parser rely on.
 */
#include "platform/ProcessorLevel.h"

#include <algorithm>
#include <cstdlib>

namespace zweifisch {

namespace {

// The index of each name is the value of its level, so this order must follow TProcessorLevel.
constexpr std::string_view Names[] = {"portable", "avx2", "avx512"};

TProcessorLevel Detect() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // The compiler's checks also ask whether the operating system saves the
    // vector registers of that size.
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    // Starts from avx2, so Avx512 is reported only when every feature of the level below holds
    // too.
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                        __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
    return avx512 ? TProcessorLevel::Avx512
           : avx2 ? TProcessorLevel::Avx2
                  : TProcessorLevel::Portable;
#else
    return TProcessorLevel::Portable;
#endif
}

} // namespace

TProcessorLevel DetectedProcessorLevel() {
    // A function-local static is set up once, on the first call, even with several threads.
    static const TProcessorLevel detected = Detect();
    return detected;
}

TProcessorLevel ProcessorLevel() {
    static const TProcessorLevel level =
        LimitedProcessorLevel(DetectedProcessorLevel(),
                              std::getenv(ProcessorLevelVariable)); // NOLINT(concurrency-mt-unsafe)
    return level;
}

TProcessorLevel LimitedProcessorLevel(TProcessorLevel detected, const char* requested) {
    if (requested == nullptr)
        return detected;
    const std::optional<TProcessorLevel> named = ParseProcessorLevel(requested);
    // std::min works because the levels rise in enum order: detected Avx2 with "avx512" stays
    // Avx2, with "portable" becomes Portable, and unknown text leaves Avx2.
    return named ? std::min(detected, *named) : detected;
}

std::string_view ProcessorLevelName(TProcessorLevel level) {
    return Names[static_cast<int>(level)];
}

std::optional<TProcessorLevel> ParseProcessorLevel(std::string_view name) {
    const auto* found = std::find(std::begin(Names), std::end(Names), name);
    if (found == std::end(Names))
        return std::nullopt;
    return static_cast<TProcessorLevel>(found - std::begin(Names));
}

} // namespace zweifisch
