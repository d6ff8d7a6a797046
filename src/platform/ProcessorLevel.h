#pragma once

#include <optional>
#include <string_view>

namespace zweifisch {

// How much of the processor's vector instruction set the fast code paths may
// use. Each level includes the ones below it.
enum class TProcessorLevel {
    Portable, // plain code that runs on every processor (on x86-64: no AVX)
    Avx2,     // x86-64-v3: AVX2 and BMI2
    Avx512,   // AVX-512 with byte permutes (VBMI) and GFNI
};

// The environment variable that lowers the level for the whole process, so
// that every path can be tested and measured on one machine.
inline constexpr const char* ProcessorLevelVariable = "ZWEIFISCH_CPU_LEVEL";

// The level this processor and operating system offer.
TProcessorLevel DetectedProcessorLevel();

// The level the code uses: the detected one, lowered to the level that
// ZWEIFISCH_CPU_LEVEL names. Read once, at the first call. The variable never
// raises the level, and a value that names no level is ignored.
TProcessorLevel ProcessorLevel();

// The rule of ProcessorLevel for a given detected level and variable value
// (nullptr when the variable is not set).
TProcessorLevel LimitedProcessorLevel(TProcessorLevel detected, const char* requested);

// "portable", "avx2", "avx512"; ParseProcessorLevel gives nullopt for any
// other text.
std::string_view ProcessorLevelName(TProcessorLevel level);
std::optional<TProcessorLevel> ParseProcessorLevel(std::string_view name);

} // namespace zweifisch
