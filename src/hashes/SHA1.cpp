/*
 * Computes SHA-1 as a block hasher: the engine hands over exactly one 64-byte block per Update,
 * which goes through Compress and adds 512 to the bit count. End_Hash takes the unprocessed
 * remainder, appends the padding byte, zeros and the 64-bit big-endian bit count, compresses the
 * last one or two blocks and writes the five state words big-endian as the 20-byte digest. Scratch
 * buffers are wiped when they go out of scope, and Burn clears the state.
 */
#include "hashes/SHA1.h"

#include "platform/Exception.h"
#include "platform/Wipe.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace zweifisch {

namespace {

std::uint32_t LoadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Writes the low Bytes bytes of Value with the most significant first, filling from the last
// position backwards.
void StoreBigEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

TBytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

std::shared_ptr<IHasher> TSHA1::MakeHasher(IInterface* /*Params*/) {
    return std::make_shared<TSHA1_Hasher>();
}

TSHA1_Hasher::TSHA1_Hasher() : H{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0, 0} {}

TSHA1_Hasher::~TSHA1_Hasher() {
    Burn();
}

void TSHA1_Hasher::Compress(const std::uint8_t* block) {
    std::uint32_t w[80];
    const TWipeGuard wGuard(w);
    // Message schedule: 16 words loaded from the block, each of the other 64 the 1-bit left
    // rotation of an XOR of four earlier words.
    for (std::size_t t = 0; t < 16; ++t) {
        w[t] = LoadBigEndian(block + 4 * t);
    }
    for (int t = 16; t < 80; ++t) {
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    std::uint32_t a = H[0];
    std::uint32_t b = H[1];
    std::uint32_t c = H[2];
    std::uint32_t d = H[3];
    std::uint32_t e = H[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f = 0;
        std::uint32_t k = 0;
        // Four stages of 20 rounds, each with its own mixing function and constant.
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t temp = std::rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = temp;
    }
    H[0] += a;
    H[1] += b;
    H[2] += c;
    H[3] += d;
    H[4] += e;
}

void TSHA1_Hasher::Update(TMemoryStream& Source) {
    if (Source.Size() != 64) {
        throw Exception("TSHA1_Hasher.Update - Wrong block size.");
    }
    FCount += 512;
    Compress(Source.Memory());
}

void TSHA1_Hasher::End_Hash(TMemoryStream& PartBlock, TStream& Digest) {
    const std::int64_t n = PartBlock.Position();
    if (n < 0 || n > 64) {
        throw Exception("TSHA1_Hasher.End_Hash - Wrong block size.");
    }
    FCount += 8 * n;
    // n message bytes, 0x80, zeros, and the bit count: one or two blocks.
    const std::int64_t fill = 64 - ((n + 8) % 64);
    const auto total = static_cast<std::size_t>(n + fill + 8);
    std::uint8_t tail[128] = {};
    const TWipeGuard tailGuard(tail);
    if (n > 0) {
        std::memcpy(tail, PartBlock.Memory(), static_cast<std::size_t>(n));
    }
    // tail[n] is in range even for n = 64, because the array holds two blocks.
    tail[n] = 0x80;
    StoreBigEndian(tail + total - 8, static_cast<std::uint64_t>(FCount), 8);
    for (std::size_t offset = 0; offset < total; offset += 64) {
        Compress(tail + offset);
    }
    std::uint8_t digest[20];
    const TWipeGuard digestGuard(digest);
    for (std::size_t i = 0; i < 5; ++i) {
        StoreBigEndian(digest + 4 * i, H[i], 4);
    }
    Digest.SetPosition(0);
    Digest.WriteBuffer(digest, sizeof digest);
    Digest.SetPosition(0);
}

void TSHA1_Hasher::Burn() {
    Wipe(H);
    FCount = 0;
}

TBytes TSHA1_Hasher::SelfTest_Source() const {
    return BytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
}

TBytes TSHA1_Hasher::SelfTest_ReferenceHashValue() const {
    return BytesOf("84983E44 1C3BD26E BAAE4AA1 F95129E5 E54670F1");
}

} // namespace zweifisch
