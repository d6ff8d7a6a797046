#include "ciphers/TwofishAlgorithm.h"
#include "ciphers/TwofishWide.h"

#include "TwofishVectors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iostream>
#include <numeric>
#include <random>
#include <vector>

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

// The vector CBC decryption (where this processor has it) against the
// portable code and block-by-block decryption: runs of 1..40 blocks cover
// short runs, the padded last sets of 16 blocks and tails of every length;
// the longer runs cover whole groups of 128 blocks, alone and followed by
// rests of whole sets and of single blocks.
TEST(TwofishAlgorithm, VectorCbcDecryptionMatchesPortable) {
    if (!twofish::wide::Available())
        std::cout << "[ NOTE     ] no vector decryption on this processor; portable only\n";
    std::mt19937 random(11);
    auto fill = [&](std::vector<std::uint8_t>& bytes) {
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
    };
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<std::uint8_t> key(keyBytes);
            fill(key);
            twofish::KeySchedule schedule;
            twofish::ExpandKey(schedule, key.data(), keyBytes);
            std::vector<std::size_t> runs(40);
            std::iota(runs.begin(), runs.end(), 1);
            runs.insert(runs.end(),
                        {64, 112, 127, 128, 129, 143, 144, 160, 250, 255, 256, 257, 383});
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

                std::vector<std::uint8_t> vector = cipher; // in place, as the adapter calls it
                chain = iv;
                const std::size_t done = twofish::wide::DecryptCbc(
                    schedule, chain.data(), vector.data(), vector.data(), blocks);
                ASSERT_EQ(done, twofish::wide::Available() ? blocks - blocks % 16 : 0u);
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
