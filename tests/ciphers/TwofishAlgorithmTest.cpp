#include "ciphers/TwofishAlgorithm.h"
#include "ciphers/TwofishAvx2.h"
#include "ciphers/TwofishWide.h"
#include "platform/ProcessorLevel.h"

#include "TwofishVectors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iostream>
#include <numeric>
#include <random>
#include <vector>

namespace zweifisch {

namespace {

using Block = std::array<std::uint8_t, 16>;

TEST(TwofishAlgorithm, KnownAnswersBothDirections) {
    const auto vectors = LoadTwofishVectors();
    ASSERT_EQ(vectors.size(), 305u);
    int sizes[3] = {0, 0, 0};
    for (const auto& v : vectors) {
        twofish::KeySchedule schedule;
        twofish::ExpandKey(schedule, v.key.data(), v.key.size());
        ++sizes[v.key.size() / 8 - 2];

        Block out{};
        twofish::EncryptBlock(schedule, v.plaintext.data(), out.data());
        ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), v.ciphertext)
            << "key of " << v.key.size() << " bytes";
        twofish::DecryptBlock(schedule, v.ciphertext.data(), out.data());
        ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), v.plaintext);

        // In place, as the chaining code uses it.
        std::memcpy(out.data(), v.plaintext.data(), 16);
        twofish::EncryptBlock(schedule, out.data(), out.data());
        ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), v.ciphertext);
        twofish::DecryptBlock(schedule, out.data(), out.data());
        ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), v.plaintext);
    }
    EXPECT_GE(sizes[0], 100);
    EXPECT_GE(sizes[1], 100);
    EXPECT_GE(sizes[2], 100);
}

// The bulk CBC routines against block-by-block CBC, for block counts that
// exercise every remainder of the multi-block decryption.
TEST(TwofishAlgorithm, BulkCbcMatchesBlockByBlock) {
    std::mt19937 random(7);
    auto fill = [&](std::uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            p[i] = static_cast<std::uint8_t>(random());
    };
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        std::uint8_t key[32];
        fill(key, keyBytes);
        twofish::KeySchedule schedule;
        twofish::ExpandKey(schedule, key, keyBytes);
        for (std::size_t blocks = 0; blocks <= 13; ++blocks) {
            std::vector<std::uint8_t> plain(16 * blocks), expected(16 * blocks);
            fill(plain.data(), plain.size());
            Block iv;
            fill(iv.data(), iv.size());

            Block cv = iv;
            for (std::size_t i = 0; i < blocks; ++i) {
                Block x;
                for (int j = 0; j < 16; ++j)
                    x[j] = plain[16 * i + j] ^ cv[j];
                twofish::EncryptBlock(schedule, x.data(), &expected[16 * i]);
                std::memcpy(cv.data(), &expected[16 * i], 16);
            }

            // The portable loop is what processors without the scheduled
            // one run; both must make the same bytes.
            std::vector<std::uint8_t> portable(plain.size());
            Block chain = iv;
            twofish::EncryptCbcPortable(schedule, chain.data(), plain.data(), portable.data(),
                                        blocks);
            ASSERT_EQ(portable, expected) << blocks << " blocks, portable";
            EXPECT_EQ(chain, cv);

            std::vector<std::uint8_t> cipher(plain.size());
            chain = iv;
            twofish::EncryptCbc(schedule, chain.data(), plain.data(), cipher.data(), blocks);
            ASSERT_EQ(cipher, expected) << blocks << " blocks";
            EXPECT_EQ(chain, cv);

            std::vector<std::uint8_t> inPlace = plain;
            chain = iv;
            twofish::EncryptCbc(schedule, chain.data(), inPlace.data(), inPlace.data(), blocks);
            ASSERT_EQ(inPlace, expected) << blocks << " blocks in place";

            std::vector<std::uint8_t> back = cipher; // in place
            chain = iv;
            twofish::DecryptCbc(schedule, chain.data(), back.data(), back.data(), blocks);
            ASSERT_EQ(back, plain) << blocks << " blocks";
            EXPECT_EQ(chain, cv);
        }
    }
}

// Each vector CBC decryption (where this processor and the processor level
// allow it) against the portable code and block-by-block decryption, in
// place as the adapter calls it. Runs of every length up to two groups and a
// set past them cover short runs, the zero-padded last sets, whole groups
// followed by rests of whole sets and of single blocks; three groups and
// their neighbours cover longer runs.
struct VectorPath {
    const char* name;
    bool (*available)();
    std::size_t (*decrypt)(const twofish::KeySchedule&, std::uint8_t*, const std::uint8_t*,
                           std::uint8_t*, std::size_t);
    std::size_t set;   // blocks per vector: the path does whole sets only
    std::size_t group; // blocks in flight at once
};

const VectorPath VectorPaths[] = {
    {"AVX-512", twofish::wide::Available, twofish::wide::DecryptCbc, 16, 128},
    {"AVX2", twofish::avx2::Available, twofish::avx2::DecryptCbc, 8, 32},
};

TEST(TwofishAlgorithm, VectorCbcDecryptionMatchesPortable) {
    std::mt19937 random(11);
    auto fill = [&](std::vector<std::uint8_t>& bytes) {
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
    };
    for (const VectorPath& path : VectorPaths) {
        SCOPED_TRACE(path.name);
        if (!path.available())
            std::cout << "[ NOTE     ] " << path.name
                      << " decryption not available here; it must decline\n";
        std::vector<std::size_t> runs(2 * path.group + path.set + 1);
        std::iota(runs.begin(), runs.end(), 1);
        runs.insert(runs.end(),
                    {3 * path.group - 1, 3 * path.group, 3 * path.group + path.set + 1});
        for (std::size_t keyBytes : {16u, 24u, 32u}) {
            std::vector<std::uint8_t> key(keyBytes);
            fill(key);
            twofish::KeySchedule schedule;
            twofish::ExpandKey(schedule, key.data(), keyBytes);
            for (std::size_t blocks : runs) {
                std::vector<std::uint8_t> cipher(16 * blocks), iv(16);
                fill(cipher);
                fill(iv);

                std::vector<std::uint8_t> expected(cipher.size());
                for (std::size_t i = 0; i < blocks; ++i) {
                    twofish::DecryptBlock(schedule, &cipher[16 * i], &expected[16 * i]);
                    const std::uint8_t* before = i == 0 ? iv.data() : &cipher[16 * (i - 1)];
                    for (int j = 0; j < 16; ++j)
                        expected[16 * i + j] ^= before[j];
                }
                const std::vector<std::uint8_t> lastBlock(cipher.end() - 16, cipher.end());

                std::vector<std::uint8_t> portable(cipher.size()), chain = iv;
                twofish::DecryptCbcPortable(schedule, chain.data(), cipher.data(), portable.data(),
                                            blocks);
                ASSERT_EQ(portable, expected) << keyBytes << "-byte key, " << blocks << " blocks";
                ASSERT_EQ(chain, lastBlock);

                std::vector<std::uint8_t> vector = cipher;
                chain = iv;
                const std::size_t done =
                    path.decrypt(schedule, chain.data(), vector.data(), vector.data(), blocks);
                ASSERT_EQ(done, path.available() ? blocks - blocks % path.set : 0u)
                    << blocks << " blocks";
                twofish::DecryptCbcPortable(schedule, chain.data(), vector.data() + 16 * done,
                                            vector.data() + 16 * done, blocks - done);
                ASSERT_EQ(vector, expected) << keyBytes << "-byte key, " << blocks << " blocks";
                ASSERT_EQ(chain, lastBlock);

                std::vector<std::uint8_t> dispatched(cipher.size());
                chain = iv;
                twofish::DecryptCbc(schedule, chain.data(), cipher.data(), dispatched.data(),
                                    blocks);
                ASSERT_EQ(dispatched, expected) << keyBytes << "-byte key, " << blocks << " blocks";
                ASSERT_EQ(chain, lastBlock);
            }
        }
    }
}

// The paths follow the processor level: a path above it declines, so that a
// level forced for the whole process (as the test runs with
// ZWEIFISCH_CPU_LEVEL do) reaches the path it names.
TEST(TwofishAlgorithm, VectorPathsFollowTheProcessorLevel) {
    const TProcessorLevel level = ProcessorLevel();
    EXPECT_EQ(twofish::wide::Available(), level >= TProcessorLevel::Avx512);
    EXPECT_EQ(twofish::avx2::Available(), level >= TProcessorLevel::Avx2);
    std::cout << "[ NOTE     ] processor level " << ProcessorLevelName(level) << " (detected "
              << ProcessorLevelName(DetectedProcessorLevel()) << ")\n";
}

// True when some 16-byte row of the schedule's S-boxes lies in the stack
// below the caller, where the callee before it had its frame.
__attribute__((noinline)) bool StackHoldsSboxRow(const twofish::KeySchedule& schedule) {
    unsigned char frame[64 * 1024];
    // What lies there is left by earlier calls; the compiler is told so.
    __asm__ volatile("" : : "r"(frame) : "memory");
    const auto* rows = &schedule.sbox[0][0];
    for (std::size_t row = 0; row < sizeof schedule.sbox; row += 16) {
        for (std::size_t at = 0; at + 16 <= sizeof frame; at += 4) {
            if (std::memcmp(frame + at, rows + row, 16) == 0)
                return true;
        }
    }
    return false;
}

// The vector paths copy rows of the key-dependent S-boxes into their stack
// frames; nothing of them may stay there once decryption has returned (run
// at each processor level by the level-* tests).
TEST(TwofishAlgorithm, DecryptionLeavesNoSboxRowsOnTheStack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps locals on a stack of its own, out of the burn's reach";
#endif
    std::mt19937 random(5);
    std::uint8_t key[32];
    for (auto& b : key)
        b = static_cast<std::uint8_t>(random());
    twofish::KeySchedule schedule;
    twofish::ExpandKey(schedule, key, sizeof key);
    std::vector<std::uint8_t> data(16 * 1000, 0x5A);
    std::uint8_t chain[16] = {};
    twofish::DecryptCbc(schedule, chain, data.data(), data.data(), 1000);
    EXPECT_FALSE(StackHoldsSboxRow(schedule));
}

TEST(TwofishAlgorithm, BurnZeroesTheSchedule) {
    twofish::KeySchedule schedule;
    const std::uint8_t key[16] = {1, 2, 3};
    twofish::ExpandKey(schedule, key, sizeof key);
    twofish::Burn(schedule);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&schedule);
    for (std::size_t i = 0; i < sizeof schedule; ++i)
        ASSERT_EQ(bytes[i], 0u) << "byte " << i;
}

} // namespace

} // namespace zweifisch
