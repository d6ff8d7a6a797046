// The encrypted format against the independent computation on nettle's
// Twofish: every plaintext length from 0 to 100 and a few large ones, seeds of
// every key size, a fixed nonce, the input cut into random pieces, both
// directions. Decryption is also checked on arbitrary bytes, which is what a
// wrong password or a damaged file feeds it.
#include "AdapterTestSupport.h"

#include <gtest/gtest.h>

namespace zweifisch {

namespace {

using namespace adapter_test;

std::vector<std::size_t> Lengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 100; ++n)
        lengths.push_back(n);
    for (std::size_t n : {1023u, 1024u, 1025u, 4095u, 4096u, 4097u, 4111u, 4112u, 65536u + 7u,
                          (1u << 20) + 16u, (1u << 20) + 9u})
        lengths.push_back(n);
    return lengths;
}

struct SeedCase {
    std::size_t bytes; // 2 and 20 are short and long passwords; 40 is cut to 32
};

class FormatDifferential : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FormatDifferential, MatchesTheIndependentComputation) {
    const std::size_t seedBytes = GetParam();
    std::mt19937 random(static_cast<unsigned>(1000 + seedBytes));
    const Bytes seed = RandomBytes(random, seedBytes);
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, seed);

    for (const std::size_t n : Lengths()) {
        SCOPED_TRACE("plaintext of " + std::to_string(n) + " bytes");
        const Bytes plain = RandomBytes(random, n);
        const std::uint64_t nonceValue = 0x0123456789ABCDEFull * (n + 1) + seedBytes;
        const std::size_t maxPiece = n > 4096 ? 9000 : 40;

        const Nonce nonce = FixNonce(nonceValue);
        const Bytes expected = reference::Encrypt(seed, nonce, plain);
        ASSERT_EQ(expected.size(), n == 0 ? 0 : n + 8);
        const Bytes ours = Encrypt(*cipher, *key, plain, RandomPieces(random, maxPiece));
        ASSERT_EQ(ours, expected);

        ASSERT_EQ(Decrypt(*cipher, *key, expected, RandomPieces(random, maxPiece)), plain);

        // Arbitrary ciphertext of the same length decrypts as the reference says.
        const Bytes noise = RandomBytes(random, expected.size());
        ASSERT_EQ(Decrypt(*cipher, *key, noise, RandomPieces(random, maxPiece)),
                  reference::Decrypt(seed, noise));
    }
}

INSTANTIATE_TEST_SUITE_P(SeedSizes, FormatDifferential,
                         ::testing::Values(0u, 2u, 16u, 20u, 24u, 32u, 40u),
                         [](const auto& info) { return std::to_string(info.param) + "ByteSeed"; });

// However the message is cut, on either side, the bytes are the same.
TEST(FormatDifferential, OutputDoesNotDependOnPieces) {
    std::mt19937 random(77);
    const Bytes seed = RandomBytes(random, 20);
    auto cipher = BoundAdapter();
    auto key = KeyFor(*cipher, seed);
    for (const std::size_t n : {1u, 15u, 16u, 17u, 33u, 1000u, 5000u}) {
        const Bytes plain = RandomBytes(random, n);
        const Nonce nonce = FixNonce(42 + n);
        const Bytes expected = reference::Encrypt(seed, nonce, plain);
        for (const auto& sizes : {WholePieces(), FixedPieces(1), FixedPieces(16), FixedPieces(1024),
                                  FixedPieces(4097)}) {
            FixNonce(42 + n);
            ASSERT_EQ(Encrypt(*cipher, *key, plain, sizes), expected) << n;
            ASSERT_EQ(Decrypt(*cipher, *key, expected, sizes), plain) << n;
        }
    }
}

} // namespace

} // namespace zweifisch
