// Checks of the test-side reference itself, so that a fault in it cannot hide
// a fault in the program: its CBC and 8-bit CFB agree with nettle's own modes,
// and its encryption and decryption are inverse for every length class.
#include "support/FormatReference.h"

#include <nettle/cbc.h>
#include <nettle/cfb.h>

#include <gtest/gtest.h>

#include <random>

namespace zweifisch {

namespace {

reference::Bytes RandomBytes(std::mt19937& random, std::size_t n) {
    reference::Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(FormatReference, AgreesWithNettleModes) {
    std::mt19937 random(11);
    const std::array<std::uint8_t, 8> nonce = {1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t seedBytes : {16u, 24u, 32u}) {
        const auto seed = RandomBytes(random, seedBytes);
        const reference::Twofish cipher(seed);
        for (std::size_t n : {1u, 7u, 15u, 16u, 32u, 160u}) {
            const auto plain = RandomBytes(random, n);
            const auto ours = reference::Encrypt(seed, nonce, plain);
            ASSERT_EQ(ours.size(), n + 8);
            reference::Bytes theirs(n);
            auto iv = reference::IvOf(nonce.data());
            if (n < 16)
                cfb8_encrypt(cipher.Context(),
                             reinterpret_cast<nettle_cipher_func*>(twofish_encrypt), 16, iv.data(),
                             n, theirs.data(), plain.data());
            else
                cbc_encrypt(cipher.Context(),
                            reinterpret_cast<nettle_cipher_func*>(twofish_encrypt), 16, iv.data(),
                            n, theirs.data(), plain.data());
            EXPECT_EQ(reference::Bytes(ours.begin() + 8, ours.end()), theirs) << n << " bytes";
        }
    }
}

TEST(FormatReference, DecryptInvertsEncrypt) {
    std::mt19937 random(12);
    const std::array<std::uint8_t, 8> nonce = {9, 8, 7, 6, 5, 4, 3, 2};
    const auto seed = RandomBytes(random, 20);
    for (std::size_t n = 0; n <= 70; ++n) {
        const auto plain = RandomBytes(random, n);
        EXPECT_EQ(reference::Decrypt(seed, reference::Encrypt(seed, nonce, plain)), plain) << n;
    }
}

} // namespace

} // namespace zweifisch
