/*
 * Tests TWipeGuard, which zeroes what it guards when its scope ends, whether normally or through
 * an exception, and SecureZero on a byte range. Texts are checked over their whole capacity, not
 * just their size, so leftover data past the end must be zeroed too.
 */
#include "platform/Wipe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

bool AllZero(const void* memory, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(memory);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// A text whose storage past its size still holds an older, longer secret.
template <typename Text> Text ShrunkSecret(typename Text::value_type letter) {
    // Shrinking to 3 keeps the 100-unit storage, so 97 stale letters remain past the size.
    Text text(100, letter);
    text.resize(3);
    return text;
}

// Scans capacity times unit size, so a u16string of capacity 100 covers 200 bytes.
template <typename Text> bool StorageIsZero(const Text& text) {
    return AllZero(text.data(), text.capacity() * sizeof(typename Text::value_type));
}

} // namespace

TEST(Wipe, GuardZeroesTheWholeCapacityOfTexts) {
    std::string narrow = ShrunkSecret<std::string>('s');
    std::u16string wide = ShrunkSecret<std::u16string>(u'\u00e4');
    {
        const TWipeGuard narrowGuard(narrow);
        const TWipeGuard wideGuard(wide);
    }
    // Confirms the shrink kept the old storage; otherwise the zero check would not cover the stale
    // letters.
    EXPECT_GE(narrow.capacity(), 100U);
    EXPECT_TRUE(StorageIsZero(narrow));
    EXPECT_TRUE(StorageIsZero(wide));
}

// All three start nonzero; for state, sizeof gives 5 × 4 = 20 bytes to check.
TEST(Wipe, GuardZeroesArraysAndVectors) {
    std::uint8_t plain[17];
    std::array<std::uint32_t, 5> state{1, 2, 3, 4, 5};
    std::vector<std::uint8_t> bytes(33, 0xA5);
    for (auto& b : plain) {
        b = 0x5A;
    }
    {
        const TWipeGuard plainGuard(plain);
        const TWipeGuard stateGuard(state);
        const TWipeGuard bytesGuard(bytes);
    }
    EXPECT_TRUE(AllZero(plain, sizeof plain));
    EXPECT_TRUE(AllZero(state.data(), sizeof state));
    EXPECT_TRUE(AllZero(bytes.data(), bytes.size()));
}

// The guard's destructor must zero the text during stack unwinding.
TEST(Wipe, GuardZeroesWhenTheScopeIsLeftByAnException) {
    std::u16string secret = ShrunkSecret<std::u16string>(u'k');
    EXPECT_THROW(
        {
            const TWipeGuard guard(secret);
            throw std::runtime_error("mid-way");
        },
        std::runtime_error);
    EXPECT_TRUE(StorageIsZero(secret));
}

// Zeroing 4 bytes from offset 2 must clear indices 2 to 5 and keep 0, 1, 6 and 7.
TEST(Wipe, SecureZeroLeavesBytesOutsideTheRangeAlone) {
    std::array<std::uint8_t, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
    SecureZero(bytes.data() + 2, 4);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{1, 2, 0, 0, 0, 0, 7, 8}));
    SecureZero(nullptr, 4); // nothing to do, and no crash
}

} // namespace zweifisch
