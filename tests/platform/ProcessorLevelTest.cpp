#include "platform/ProcessorLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zweifisch {

namespace {

using enum TProcessorLevel;

// The variable lowers the level and never raises it; what names no level
// (other spellings included) leaves the detected one.
TEST(ProcessorLevel, VariableOnlyLowersTheLevel) {
    struct Case {
        TProcessorLevel detected;
        const char* requested;
        TProcessorLevel expected;
    };
    const Case cases[] = {
        {Avx512, nullptr, Avx512},    {Avx512, "portable", Portable}, {Avx512, "avx2", Avx2},
        {Avx512, "avx512", Avx512},   {Avx2, "avx512", Avx2},         {Portable, "avx2", Portable},
        {Avx2, "portable", Portable}, {Avx512, "", Avx512},           {Avx512, "AVX2", Avx512},
        {Avx512, "avx2 ", Avx512},    {Avx2, "sse2", Avx2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitedProcessorLevel(c.detected, c.requested), c.expected)
            << ProcessorLevelName(c.detected) << " with "
            << (c.requested != nullptr ? c.requested : "(not set)");
    }
}

TEST(ProcessorLevel, NamesRoundTrip) {
    for (TProcessorLevel level : {Portable, Avx2, Avx512})
        EXPECT_EQ(ParseProcessorLevel(ProcessorLevelName(level)), level);
    EXPECT_EQ(ProcessorLevelName(Avx2), "avx2");
    EXPECT_FALSE(ParseProcessorLevel("avx"));
}

// The level in use is the detected one limited by this process's variable
// (the test runs with ZWEIFISCH_CPU_LEVEL set check that it takes effect).
TEST(ProcessorLevel, ProcessUsesTheVariable) {
    const char* requested = std::getenv(ProcessorLevelVariable); // NOLINT(concurrency-mt-unsafe)
    EXPECT_EQ(ProcessorLevel(), LimitedProcessorLevel(DetectedProcessorLevel(), requested));
    EXPECT_LE(ProcessorLevel(), DetectedProcessorLevel());
}

} // namespace

} // namespace zweifisch
