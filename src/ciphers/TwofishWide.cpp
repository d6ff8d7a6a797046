// Why this file exists: CBC decryption is the one Twofish job that can work on
// many blocks at once, and table lookups one byte at a time cap the portable
// code below libgcrypt's hand-written assembly. Processors with AVX-512 VBMI
// and GFNI can instead run g on 64 words per instruction. The words of four
// vectors are first regrouped into byte slices (every byte j in one vector),
// so that each key-dependent 8-bit S-box (256 bytes) is applied to a whole
// vector with two 128-entry byte permutes, the MDS matrix becomes GF(2^8)
// multiplications by constants (affine bit-matrix transforms) and XORs of
// slices, and the rotation by 8 bits of g's second input is a choice of
// slice. Regrouping takes eight masked byte shuffles per four vectors. The
// functions carry their own target attributes and run only
// after a run-time check, so the binary stays portable.
#include "ciphers/TwofishWide.h"

#include "ciphers/PaddedGroup.h"
#include "ciphers/StackBurn.h"
#include "ciphers/TwofishField.h"
#include "platform/ProcessorLevel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define ZF_WIDE 1
// GCC 12's AVX-512 headers make their "undefined" vectors by initialising a
// variable with itself, which -Wuninitialized reports wherever they inline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace zweifisch {

namespace twofish::wide {

#ifdef ZF_WIDE
namespace {

using Byte = std::uint8_t;

// The 8x8 bit matrix of "multiply by factor" in the layout of
// vgf2p8affineqb: byte 7 - i holds the input bits that make output bit i.
constexpr long long MultiplyMatrix(unsigned factor) {
    unsigned long long matrix = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned row = 0;
        for (int j = 0; j < 8; ++j)
            row |= ((field::Multiply(factor, 1u << j, field::MdsPolynomial) >> i) & 1u) << j;
        matrix |= static_cast<unsigned long long>(row) << (8 * (7 - i));
    }
    return static_cast<long long>(matrix);
}

#define ZF_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))
#define ZF_INLINE ZF_TARGET inline __attribute__((always_inline))

template <int N> ZF_INLINE __m512i Rol(__m512i x) {
    return _mm512_rol_epi32(x, N);
}

ZF_INLINE __m512i Xor3(__m512i a, __m512i b, __m512i c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0x96);
}

ZF_INLINE __m512i Load(const void* from) {
    return _mm512_loadu_si512(from);
}

// Four 64-byte vectors of four blocks each become four vectors of one word
// each, or back again: a 4x4 transpose of 32-bit words in every 128-bit lane.
ZF_INLINE void Transpose(__m512i& r0, __m512i& r1, __m512i& r2, __m512i& r3) {
    const __m512i t0 = _mm512_unpacklo_epi32(r0, r1);
    const __m512i t1 = _mm512_unpackhi_epi32(r0, r1);
    const __m512i t2 = _mm512_unpacklo_epi32(r2, r3);
    const __m512i t3 = _mm512_unpackhi_epi32(r2, r3);
    r0 = _mm512_unpacklo_epi64(t0, t2);
    r1 = _mm512_unpackhi_epi64(t0, t2);
    r2 = _mm512_unpacklo_epi64(t1, t3);
    r3 = _mm512_unpackhi_epi64(t1, t3);
}

// pshufb control that rotates every 32-bit word left by 8 * bytes bits.
ZF_INLINE __m512i RotateControl(int bytes) {
    alignas(16) char control[16];
    for (int i = 0; i < 16; ++i)
        control[i] = static_cast<char>((i & ~3) | ((i - bytes) & 3));
    return _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(control)));
}

// The blocks are worked on in sets of 16 (one 64-byte vector per word); four
// sets fill the four vectors of a byte transpose, and two such quartets give
// the processor independent work while permutes and multiplications finish
// (measured: 8 sets about 9 % faster than 4).
constexpr int Sets = 8;
constexpr std::size_t GroupBlocks = 16 * Sets;

struct Kernel {
    __m512i times5B = _mm512_set1_epi64(MultiplyMatrix(0x5B));
    __m512i timesEF = _mm512_set1_epi64(MultiplyMatrix(0xEF));
    __m512i rotate8 = RotateControl(1);
    __m512i rotate16 = RotateControl(2);
    __m512i rotate24 = RotateControl(3);
    const Byte* sbox; // the four S-boxes, 256 bytes each, read in place
    const std::uint32_t* k;

    ZF_INLINE explicit Kernel(const KeySchedule& schedule)
        : sbox(schedule.sbox[0]), k(schedule.subKeys) {}

    // Four vectors of words become four byte slices, or back again:
    // afterwards vector j holds, in every 32-bit position, byte j of that
    // position's word in vectors 0..3 (a 4x4 byte transpose per position, so
    // it is its own inverse). Each step is one byte shuffle that merges
    // rotated bytes of one vector into another under a mask.
    ZF_INLINE void TransposeBytes(__m512i (&v)[4]) const {
        constexpr __mmask64 HighHalves = 0xCCCCCCCCCCCCCCCCull;
        constexpr __mmask64 LowHalves = 0x3333333333333333ull;
        constexpr __mmask64 OddBytes = 0xAAAAAAAAAAAAAAAAull;
        constexpr __mmask64 EvenBytes = 0x5555555555555555ull;
        const __m512i a0 = _mm512_mask_shuffle_epi8(v[0], HighHalves, v[2], rotate16);
        const __m512i a1 = _mm512_mask_shuffle_epi8(v[1], HighHalves, v[3], rotate16);
        const __m512i a2 = _mm512_mask_shuffle_epi8(v[2], LowHalves, v[0], rotate16);
        const __m512i a3 = _mm512_mask_shuffle_epi8(v[3], LowHalves, v[1], rotate16);
        v[0] = _mm512_mask_shuffle_epi8(a0, OddBytes, a1, rotate8);
        v[1] = _mm512_mask_shuffle_epi8(a1, EvenBytes, a0, rotate24);
        v[2] = _mm512_mask_shuffle_epi8(a2, OddBytes, a3, rotate8);
        v[3] = _mm512_mask_shuffle_epi8(a3, EvenBytes, a2, rotate24);
    }

    // Every byte of x through S-box i: two 128-entry permutes, chosen by the
    // top bit.
    ZF_INLINE __m512i Lookup(int i, __m512i x) const {
        const Byte* box = sbox + 256 * i;
        const __m512i low = _mm512_permutex2var_epi8(Load(box), x, Load(box + 64));
        const __m512i high = _mm512_permutex2var_epi8(Load(box + 128), x, Load(box + 192));
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
    }

    // One MDS term: S-box output y times factor, from the precomputed
    // products.
    static ZF_INLINE __m512i Term(Byte factor, __m512i y, __m512i y5B, __m512i yEF) {
        return factor == 0x01 ? y : factor == 0x5B ? y5B : yEF;
    }

    // g of every word of four vectors, in place; with Turn = 1 of every word
    // rotated left by 8 bits first (which on byte slices is only a renaming).
    template <int Turn> ZF_INLINE void G(__m512i (&v)[4]) const {
        TransposeBytes(v);
        __m512i y[4], y5B[4], yEF[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            y[j] = Lookup(j, v[(j + 4 - Turn) % 4]);
            y5B[j] = _mm512_gf2p8affine_epi64_epi8(y[j], times5B, 0);
            yEF[j] = _mm512_gf2p8affine_epi64_epi8(y[j], timesEF, 0);
        }
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const auto& row = field::Mds[i];
            v[i] = Xor3(Term(row[0], y[0], y5B[0], yEF[0]), Term(row[1], y[1], y5B[1], yEF[1]),
                        Term(row[2], y[2], y5B[2], yEF[2])) ^
                   Term(row[3], y[3], y5B[3], yEF[3]);
        }
        TransposeBytes(v);
    }

    ZF_INLINE __m512i Key(int i) const {
        return _mm512_set1_epi32(static_cast<int>(k[i]));
    }

    // One round on all sets, four at a time: g of x and of y rotated, then
    // the pseudo-Hadamard sums with the round keys into p (rotated first) and
    // q (rotated after).
    ZF_INLINE void Round(const __m512i (&x)[Sets], const __m512i (&y)[Sets], __m512i (&p)[Sets],
                         __m512i (&q)[Sets], int key) const {
#pragma GCC unroll 2
        for (int first = 0; first < Sets; first += 4) {
            __m512i u0[4] = {x[first], x[first + 1], x[first + 2], x[first + 3]};
            __m512i u1[4] = {y[first], y[first + 1], y[first + 2], y[first + 3]};
            G<0>(u0);
            G<1>(u1);
#pragma GCC unroll 4
            for (int s = 0; s < 4; ++s) {
                const __m512i sum = _mm512_add_epi32(u0[s], u1[s]);
                p[first + s] = Rol<1>(p[first + s]) ^ _mm512_add_epi32(sum, Key(key));
                q[first + s] = _mm512_ror_epi32(
                    q[first + s] ^ _mm512_add_epi32(_mm512_add_epi32(sum, u1[s]), Key(key + 1)), 1);
            }
        }
    }
};
static_assert(Sets % 4 == 0, "a byte transpose takes four vectors");

// Decrypts GroupBlocks blocks; previous holds the ciphertext block before
// them in its last lane on entry and the last of them on return. The
// ciphertext is read again at the end, so in may equal out.
ZF_INLINE void DecryptGroup(const Kernel& kernel, __m512i& previous, const std::uint8_t* in,
                            std::uint8_t* out) {
    __m512i a[Sets], b[Sets], c[Sets], d[Sets];
#pragma GCC unroll 8
    for (int s = 0; s < Sets; ++s) {
        const std::uint8_t* from = in + 256 * s;
        c[s] = Load(from);
        d[s] = Load(from + 64);
        a[s] = Load(from + 128);
        b[s] = Load(from + 192);
        Transpose(c[s], d[s], a[s], b[s]);
        c[s] ^= kernel.Key(4);
        d[s] ^= kernel.Key(5);
        a[s] ^= kernel.Key(6);
        b[s] ^= kernel.Key(7);
    }
    for (int r = 7; r >= 0; --r) {
        kernel.Round(c, d, a, b, 10 + 4 * r);
        kernel.Round(a, b, c, d, 8 + 4 * r);
    }
#pragma GCC unroll 8
    for (int s = 0; s < Sets; ++s) {
        __m512i plain[4] = {a[s] ^ kernel.Key(0), b[s] ^ kernel.Key(1), c[s] ^ kernel.Key(2),
                            d[s] ^ kernel.Key(3)};
        Transpose(plain[0], plain[1], plain[2], plain[3]);
        __m512i cipher[4];
#pragma GCC unroll 4
        for (int m = 0; m < 4; ++m)
            cipher[m] = Load(in + 256 * s + 64 * m);
#pragma GCC unroll 4
        for (int m = 0; m < 4; ++m) {
            // Blocks 4m-1 .. 4m+2: the chaining values of blocks 4m .. 4m+3.
            const __m512i before = _mm512_alignr_epi32(cipher[m], previous, 12);
            _mm512_storeu_si512(out + 256 * s + 64 * m, plain[m] ^ before);
            previous = cipher[m];
        }
    }
}

ZF_TARGET std::size_t Run(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    const Kernel kernel(schedule);
    __m512i previous =
        _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain)));
    std::size_t done = 0;
    for (; blocks - done >= GroupBlocks; done += GroupBlocks)
        DecryptGroup(kernel, previous, in + 16 * done, out + 16 * done);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), _mm512_extracti32x4_epi32(previous, 3));

    // The last whole sets go through a zero-padded copy.
    const std::size_t rest = (blocks - done) / 16 * 16;
    if (rest != 0) {
        TPaddedGroup<GroupBlocks> group(in + 16 * done, rest, chain);
        DecryptGroup(kernel, previous, group.Bytes(), group.Bytes());
        group.CopyOut(out + 16 * done);
        done += rest;
    }
    return done;
}

} // namespace

bool Available() {
    return ProcessorLevel() >= TProcessorLevel::Avx512;
}

std::size_t DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks) {
    if (!Available() || blocks < 16)
        return 0;
    const std::size_t done = Run(schedule, chain, in, out, blocks);
    // Run keeps copies of the S-boxes and spilled vector registers in its
    // stack frame (about 7.2 KiB with GCC 12, the padded group included).
    BurnStack<12 * 1024>();
    return done;
}

#pragma GCC diagnostic pop

#else

bool Available() {
    return false;
}

std::size_t DecryptCbc(const KeySchedule&, std::uint8_t*, const std::uint8_t*, std::uint8_t*,
                       std::size_t) {
    return 0;
}

#endif

} // namespace twofish::wide

} // namespace zweifisch
