#pragma once

// An independent computation of the encrypted format on nettle's Twofish,
// written straight from the format's definition and sharing no code with the
// program: the seed-to-key rule, the 8-byte nonce, CBC, the ciphertext-stealing
// pair and 8-bit cipher feedback for messages shorter than one block.

#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zweifisch {

namespace reference {

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, 16>;

// The password-to-seed rule. A password of up to 16 UTF-16 code units is its
// own seed: its UTF-16LE bytes.
inline Bytes Utf16Seed(const std::u16string& password) {
    Bytes seed;
    for (const char16_t unit : password) {
        seed.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        seed.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return seed;
}

// From 17 code units on, the seed is the SHA-1 of the password's bytes in
// the ANSI code page (given here as those bytes).
inline Bytes Sha1Seed(const Bytes& ansiBytes) {
    sha1_ctx context{};
    sha1_init(&context);
    sha1_update(&context, ansiBytes.size(), ansiBytes.data());
    Bytes seed(SHA1_DIGEST_SIZE);
    sha1_digest(&context, seed.size(), seed.data());
    return seed;
}

class Twofish {
public:
    // The seed-to-key rule: at most the first 32 seed bytes, zero-padded to
    // 16, 24 or 32 bytes.
    explicit Twofish(const Bytes& seed) {
        const std::size_t used = std::min<std::size_t>(seed.size(), 32);
        const std::size_t keyBytes = used <= 16 ? 16 : used <= 24 ? 24 : 32;
        std::uint8_t key[32] = {};
        std::copy_n(seed.begin(), used, key);
        twofish_set_key(&ctx_, keyBytes, key);
    }
    Block E(const Block& in) const {
        Block out;
        twofish_encrypt(&ctx_, 16, out.data(), in.data());
        return out;
    }
    Block D(const Block& in) const {
        Block out;
        twofish_decrypt(&ctx_, 16, out.data(), in.data());
        return out;
    }

    const twofish_ctx* Context() const { return &ctx_; }

private:
    twofish_ctx ctx_{};
};

inline Block Xor(const Block& a, const Block& b) {
    Block r;
    for (int i = 0; i < 16; ++i)
        r[i] = a[i] ^ b[i];
    return r;
}

inline Block BlockAt(const Bytes& bytes, std::size_t offset) {
    Block b;
    std::memcpy(b.data(), bytes.data() + offset, 16);
    return b;
}

inline void Append(Bytes& out, const std::uint8_t* p, std::size_t n) {
    out.insert(out.end(), p, p + n);
}

inline Block IvOf(const std::uint8_t* nonce) {
    Block iv{};
    std::memcpy(iv.data(), nonce, 8);
    return iv;
}

// 8-bit cipher feedback: the register starts as the IV and takes in each
// ciphertext byte at its end.
inline Bytes Cfb8(const Twofish& cipher, Block reg, const std::uint8_t* in, std::size_t n,
                  bool encrypting) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t pad = cipher.E(reg)[0];
        out[i] = in[i] ^ pad;
        const std::uint8_t c = encrypting ? out[i] : in[i];
        std::memmove(reg.data(), reg.data() + 1, 15);
        reg[15] = c;
    }
    return out;
}

inline Bytes Encrypt(const Bytes& seed, const std::array<std::uint8_t, 8>& nonce,
                     const Bytes& plain) {
    const Twofish cipher(seed);
    Bytes out;
    const std::size_t n = plain.size();
    if (n == 0)
        return out;
    Append(out, nonce.data(), 8);
    const Block iv = IvOf(nonce.data());
    if (n < 16) {
        const Bytes body = Cfb8(cipher, iv, plain.data(), n, true);
        Append(out, body.data(), n);
        return out;
    }
    const std::size_t k = n / 16;
    const std::size_t m = n % 16;
    const std::size_t plainCbcBlocks = m == 0 ? k : k - 1;
    Block cv = iv;
    for (std::size_t i = 0; i < plainCbcBlocks; ++i) {
        cv = cipher.E(Xor(cv, BlockAt(plain, 16 * i)));
        Append(out, cv.data(), 16);
    }
    if (m != 0) {
        const Block s = cv;
        const Block x = cipher.E(Xor(s, BlockAt(plain, 16 * (k - 1))));
        Block y = x;
        std::memcpy(y.data(), plain.data() + 16 * k, m);
        const Block z = cipher.E(Xor(s, y));
        Append(out, z.data(), 16);
        Append(out, x.data(), m);
    }
    return out;
}

inline Bytes Decrypt(const Bytes& seed, const Bytes& cipherText) {
    const Twofish cipher(seed);
    Bytes out;
    if (cipherText.size() <= 8)
        return out;
    const Bytes body(cipherText.begin() + 8, cipherText.end());
    const Block iv = IvOf(cipherText.data());
    const std::size_t n = body.size();
    if (n < 16)
        return Cfb8(cipher, iv, body.data(), n, false);
    const std::size_t k = n / 16;
    const std::size_t m = n % 16;
    const std::size_t plainCbcBlocks = m == 0 ? k : k - 1;
    Block cv = iv;
    for (std::size_t i = 0; i < plainCbcBlocks; ++i) {
        const Block c = BlockAt(body, 16 * i);
        const Block p = Xor(cipher.D(c), cv);
        Append(out, p.data(), 16);
        cv = c;
    }
    if (m != 0) {
        const Block s = cv;
        const Block z = BlockAt(body, 16 * (k - 1));
        const Block y = Xor(cipher.D(z), s); // Q followed by the tail of X
        Block x = y;
        std::memcpy(x.data(), body.data() + 16 * k, m);
        const Block last = Xor(cipher.D(x), s);
        Append(out, last.data(), 16);
        Append(out, y.data(), m);
    }
    return out;
}

} // namespace reference

} // namespace zweifisch
