// Why this file exists: on processors with AVX2 but without the byte permutes
// of AVX-512, CBC decryption (the one Twofish job that works on many blocks
// at once) still beats the one-byte-at-a-time table lookups of the portable
// code by working on byte slices. The words of four vectors (32 blocks) are
// regrouped so that each vector holds byte j of every word; a key-dependent
// 8-bit S-box (256 bytes) is then applied to 32 bytes at once with 16 byte
// shuffles of 16-entry rows, chosen by the top bit for free (a shuffle
// clears bytes whose index has it set) and by the next three bits with
// seven blends. The MDS matrix becomes multiplications by constants (two
// 16-entry shuffles each, one per nibble) and XORs of slices, and the
// rotation by 8 bits of g's second input is a choice of slice. (Gathers from
// the ordinary word tables are no faster than the portable code on some of
// these processors.) The functions carry their own target attributes and run
// only after a run-time check, so the binary stays portable.
#include "ciphers/TwofishAvx2.h"

#include "ciphers/PaddedGroup.h"
#include "ciphers/StackBurn.h"
#include "ciphers/TwofishField.h"
#include "platform/ProcessorLevel.h"

#include <array>

#if defined(__x86_64__) && defined(__GNUC__)
#define ZF_AVX2 1
#include <immintrin.h>
#endif

namespace zweifisch {

namespace twofish::avx2 {

#ifdef ZF_AVX2
namespace {

using Byte = std::uint8_t;
using Row = std::array<Byte, 16>;

// Factor times every low nibble and times every high nibble.
constexpr Row NibbleProducts(unsigned factor, int shift) {
    Row row{};
    for (unsigned n = 0; n < 16; ++n)
        row[n] = field::Multiply(factor, n << shift, field::MdsPolynomial);
    return row;
}

alignas(16) constexpr Row Low5B = NibbleProducts(0x5B, 0);
alignas(16) constexpr Row High5B = NibbleProducts(0x5B, 4);
alignas(16) constexpr Row LowEF = NibbleProducts(0xEF, 0);
alignas(16) constexpr Row HighEF = NibbleProducts(0xEF, 4);

// Within each 128-bit lane, byte 4j + w takes byte 4w + j: the 4x4 byte
// transpose of the lane's four words.
alignas(16) constexpr Byte LaneByteTranspose[16] = {0, 4, 8,  12, 1, 5, 9,  13,
                                                    2, 6, 10, 14, 3, 7, 11, 15};

#define ZF_TARGET __attribute__((target("avx2,bmi2")))
#define ZF_INLINE ZF_TARGET inline __attribute__((always_inline))

ZF_INLINE __m256i Load(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

// A 16-byte row in both lanes.
ZF_INLINE __m256i Broadcast(const Byte* row) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

ZF_INLINE __m256i Xor(__m256i a, __m256i b) {
    return _mm256_xor_si256(a, b);
}

ZF_INLINE __m256i Add(__m256i a, __m256i b) {
    return _mm256_add_epi32(a, b);
}

// The bytes of b where the top bit of the byte of choice is set, those of a
// elsewhere. Written out because the compiler otherwise adds a comparison
// that makes the choice all ones or all zeros first.
ZF_INLINE __m256i Blend(__m256i a, __m256i b, __m256i choice) {
    __m256i result;
    __asm__("vpblendvb %3, %2, %1, %0" : "=x"(result) : "x"(a), "x"(b), "x"(choice));
    return result;
}

// Rotations by one bit; the left shift is an addition, which does not
// compete with the shuffles.
ZF_INLINE __m256i Rol1(__m256i x) {
    return _mm256_or_si256(_mm256_add_epi32(x, x), _mm256_srli_epi32(x, 31));
}

ZF_INLINE __m256i Ror1(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi32(x, 1), _mm256_slli_epi32(x, 31));
}

// Four vectors of two blocks each become four vectors of one word each, or
// back again: a 4x4 transpose of 32-bit words in each 128-bit lane.
ZF_INLINE void Transpose(__m256i& r0, __m256i& r1, __m256i& r2, __m256i& r3) {
    const __m256i t0 = _mm256_unpacklo_epi32(r0, r1);
    const __m256i t1 = _mm256_unpackhi_epi32(r0, r1);
    const __m256i t2 = _mm256_unpacklo_epi32(r2, r3);
    const __m256i t3 = _mm256_unpackhi_epi32(r2, r3);
    r0 = _mm256_unpacklo_epi64(t0, t2);
    r1 = _mm256_unpackhi_epi64(t0, t2);
    r2 = _mm256_unpacklo_epi64(t1, t3);
    r3 = _mm256_unpackhi_epi64(t1, t3);
}

// The blocks are worked on in sets of 8 (one vector per word); four sets fill
// the four vectors of a byte transpose.
constexpr int Sets = 4;
constexpr std::size_t GroupBlocks = 8 * Sets;

struct Kernel {
    __m256i lowNibbles = _mm256_set1_epi8(0x0F);
    __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));
    __m256i byteTranspose = Broadcast(LaneByteTranspose);
    __m256i low5B = Broadcast(Low5B.data());
    __m256i high5B = Broadcast(High5B.data());
    __m256i lowEF = Broadcast(LowEF.data());
    __m256i highEF = Broadcast(HighEF.data());
    const Byte* sbox; // the four S-boxes, 256 bytes each, read in place
    const std::uint32_t* k;

    ZF_INLINE explicit Kernel(const KeySchedule& schedule)
        : sbox(schedule.sbox[0]), k(schedule.subKeys) {}

    // Four vectors of words become four byte slices: afterwards vector j
    // holds byte j of every word of the four (in an order of its own).
    // Words returns them.
    ZF_INLINE void Slices(__m256i (&v)[4]) const {
        v[0] = _mm256_shuffle_epi8(v[0], byteTranspose);
        v[1] = _mm256_shuffle_epi8(v[1], byteTranspose);
        v[2] = _mm256_shuffle_epi8(v[2], byteTranspose);
        v[3] = _mm256_shuffle_epi8(v[3], byteTranspose);
        Transpose(v[0], v[1], v[2], v[3]);
    }
    ZF_INLINE void Words(__m256i (&v)[4]) const {
        Transpose(v[0], v[1], v[2], v[3]);
        v[0] = _mm256_shuffle_epi8(v[0], byteTranspose);
        v[1] = _mm256_shuffle_epi8(v[1], byteTranspose);
        v[2] = _mm256_shuffle_epi8(v[2], byteTranspose);
        v[3] = _mm256_shuffle_epi8(v[3], byteTranspose);
    }

    // Every byte of x through S-box i. Row pairs r and r + 8 are merged by
    // the top bit (a shuffle reads only the low four bits of an index and
    // clears the bytes whose index has the top bit set), then bits 4, 5 and 6
    // choose among the eight pairs; the choice is made as the pairs come, so
    // that few of them are alive at once. The bits are moved to the top by
    // byte additions, which run beside the shuffles.
    ZF_INLINE __m256i Lookup(int i, __m256i x) const {
        const Byte* box = sbox + 256 * i;
        const __m256i high = Xor(x, topBit);
        const __m256i bit6 = _mm256_add_epi8(x, x);
        const __m256i bit5 = _mm256_add_epi8(bit6, bit6);
        const __m256i bit4 = _mm256_add_epi8(bit5, bit5);
        return Blend(Quad(box, x, high, bit4, bit5), Quad(box + 64, x, high, bit4, bit5), bit6);
    }
    // Rows 0..3 and 8..11 of box, by bits 7, 4 and 5.
    static ZF_INLINE __m256i Quad(const Byte* box, __m256i low, __m256i high, __m256i bit4,
                                  __m256i bit5) {
        return Blend(Blend(Pair(box, low, high), Pair(box + 16, low, high), bit4),
                     Blend(Pair(box + 32, low, high), Pair(box + 48, low, high), bit4), bit5);
    }
    // Rows 0 and 8 of box, by bit 7.
    static ZF_INLINE __m256i Pair(const Byte* box, __m256i low, __m256i high) {
        return Xor(_mm256_shuffle_epi8(Broadcast(box), low),
                   _mm256_shuffle_epi8(Broadcast(box + 128), high));
    }

    // y times 0x5B and times 0xEF.
    ZF_INLINE void Products(__m256i y, __m256i& y5B, __m256i& yEF) const {
        const __m256i low = _mm256_and_si256(y, lowNibbles);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(y, 4), lowNibbles);
        y5B = Xor(_mm256_shuffle_epi8(low5B, low), _mm256_shuffle_epi8(high5B, high));
        yEF = Xor(_mm256_shuffle_epi8(lowEF, low), _mm256_shuffle_epi8(highEF, high));
    }

    // One MDS term: S-box output y times factor, from the precomputed
    // products.
    static ZF_INLINE __m256i Term(Byte factor, __m256i y, __m256i y5B, __m256i yEF) {
        return factor == 0x01 ? y : factor == 0x5B ? y5B : yEF;
    }

    // g of every word of four vectors, in place; with Turn = 1 of every word
    // rotated left by 8 bits first (which on byte slices is only a renaming).
    template <int Turn> ZF_INLINE void G(__m256i (&v)[4]) const {
        Slices(v);
        __m256i sum[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m256i y = Lookup(j, v[(j + 4 - Turn) % 4]);
            __m256i y5B, yEF;
            Products(y, y5B, yEF);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                const __m256i term = Term(field::Mds[i][j], y, y5B, yEF);
                sum[i] = j == 0 ? term : Xor(sum[i], term);
            }
        }
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            v[i] = sum[i];
        Words(v);
    }

    ZF_INLINE __m256i Key(int i) const {
        return _mm256_set1_epi32(static_cast<int>(k[i]));
    }

    // One decryption round on all sets: g of x and of y rotated, then the
    // pseudo-Hadamard sums with the round keys into p (rotated first) and q
    // (rotated after).
    ZF_INLINE void Round(const __m256i (&x)[Sets], const __m256i (&y)[Sets], __m256i (&p)[Sets],
                         __m256i (&q)[Sets], int key) const {
        __m256i u0[4] = {x[0], x[1], x[2], x[3]};
        __m256i u1[4] = {y[0], y[1], y[2], y[3]};
        G<0>(u0);
        G<1>(u1);
#pragma GCC unroll 4
        for (int s = 0; s < Sets; ++s) {
            const __m256i sum = Add(u0[s], u1[s]);
            p[s] = Xor(Rol1(p[s]), Add(sum, Key(key)));
            q[s] = Ror1(Xor(q[s], Add(Add(sum, u1[s]), Key(key + 1))));
        }
    }
};

// Decrypts GroupBlocks blocks; previous holds the ciphertext block before
// them in its upper lane on entry and the last of them on return. The
// ciphertext is read again at the end, so in may equal out.
ZF_INLINE void DecryptGroup(const Kernel& kernel, __m256i& previous, const std::uint8_t* in,
                            std::uint8_t* out) {
    __m256i a[Sets], b[Sets], c[Sets], d[Sets];
#pragma GCC unroll 4
    for (int s = 0; s < Sets; ++s) {
        const std::uint8_t* from = in + 128 * s;
        c[s] = Load(from);
        d[s] = Load(from + 32);
        a[s] = Load(from + 64);
        b[s] = Load(from + 96);
        Transpose(c[s], d[s], a[s], b[s]);
        c[s] = Xor(c[s], kernel.Key(4));
        d[s] = Xor(d[s], kernel.Key(5));
        a[s] = Xor(a[s], kernel.Key(6));
        b[s] = Xor(b[s], kernel.Key(7));
    }
    for (int r = 7; r >= 0; --r) {
        kernel.Round(c, d, a, b, 10 + 4 * r);
        kernel.Round(a, b, c, d, 8 + 4 * r);
    }
#pragma GCC unroll 4
    for (int s = 0; s < Sets; ++s) {
        __m256i plain[4] = {Xor(a[s], kernel.Key(0)), Xor(b[s], kernel.Key(1)),
                            Xor(c[s], kernel.Key(2)), Xor(d[s], kernel.Key(3))};
        Transpose(plain[0], plain[1], plain[2], plain[3]);
#pragma GCC unroll 4
        for (int m = 0; m < 4; ++m) {
            const __m256i cipher = Load(in + 128 * s + 32 * m);
            // Blocks 2m-1 and 2m: the chaining values of blocks 2m and 2m+1.
            const __m256i before = _mm256_permute2x128_si256(previous, cipher, 0x21);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 128 * s + 32 * m),
                                Xor(plain[m], before));
            previous = cipher;
        }
    }
}

ZF_TARGET std::size_t Run(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    const Kernel kernel(schedule);
    __m256i previous = Broadcast(chain);
    std::size_t done = 0;
    for (; blocks - done >= GroupBlocks; done += GroupBlocks)
        DecryptGroup(kernel, previous, in + 16 * done, out + 16 * done);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), _mm256_extracti128_si256(previous, 1));

    // The last whole sets go through a zero-padded copy.
    const std::size_t rest = (blocks - done) / 8 * 8;
    if (rest != 0) {
        TPaddedGroup<GroupBlocks> group(in + 16 * done, rest, chain);
        DecryptGroup(kernel, previous, group.Bytes(), group.Bytes());
        group.CopyOut(out + 16 * done);
        done += rest;
    }
    _mm256_zeroupper();
    return done;
}

} // namespace

bool Available() {
    return ProcessorLevel() >= TProcessorLevel::Avx2;
}

std::size_t DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks) {
    if (!Available() || blocks < 8)
        return 0;
    const std::size_t done = Run(schedule, chain, in, out, blocks);
    // Run's frame holds spilled state words and rows of the S-boxes (about
    // 5.1 KiB with GCC 12, the padded group included).
    BurnStack<8192>();
    return done;
}

#else

bool Available() {
    return false;
}

std::size_t DecryptCbc(const KeySchedule&, std::uint8_t*, const std::uint8_t*, std::uint8_t*,
                       std::size_t) {
    return 0;
}

#endif

} // namespace twofish::avx2

} // namespace zweifisch
