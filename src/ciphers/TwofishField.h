#pragma once

#include <cstdint>

namespace zweifisch {

// The finite-field arithmetic of Twofish's key schedule and MDS step, shared
// by the portable cipher and the vectorised decryption.
namespace twofish::field {

constexpr unsigned MdsPolynomial = 0x169; // x^8 + x^6 + x^5 + x^3 + 1
constexpr unsigned RsPolynomial = 0x14D;  // x^8 + x^6 + x^3 + x^2 + 1

// Multiplication in GF(2^8) modulo the given polynomial (with its x^8 term).
constexpr std::uint8_t Multiply(unsigned a, unsigned b, unsigned polynomial) {
    unsigned product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            product ^= a;
        a <<= 1;
        if (a & 0x100)
            a ^= polynomial;
    }
    return static_cast<std::uint8_t>(product);
}

// Row i, column j: the factor of input byte j in output byte i of the MDS
// product (bytes numbered from the least significant).
constexpr std::uint8_t Mds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B},
    {0x5B, 0xEF, 0xEF, 0x01},
    {0xEF, 0x5B, 0x01, 0xEF},
    {0xEF, 0x01, 0xEF, 0x5B},
};

} // namespace twofish::field

} // namespace zweifisch
