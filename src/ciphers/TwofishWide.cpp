// Why this file exists: CBC decryption is the one Twofish job that can work on
// many blocks at once, and table lookups one byte at a time cap the portable
// code below libgcrypt's hand-written assembly. Processors with AVX-512 VBMI
// and GFNI can instead run g on 16 blocks per instruction: the four
// key-dependent 8-bit S-boxes (256 bytes each) are applied with 128-entry byte
// permutes, and the MDS matrix becomes two GF(2^8) multiplications by
// constants (as affine bit-matrix transforms) plus byte shuffles inside each
// word. The functions carry their own target attributes and run only after a
// run-time check, so the binary stays portable.
#include "ciphers/TwofishWide.h"

#include "ciphers/TwofishField.h"

#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <iterator>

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

// pshufb control that moves, inside every 32-bit word, the occurrence-th
// input byte with the given factor in row i to output byte i (zero where the
// row has no such occurrence).
using Shuffle = std::array<char, 16>;
constexpr Shuffle MdsShuffle(Byte factor, int occurrence) {
    Shuffle control{};
    for (int word = 0; word < 4; ++word) {
        for (int i = 0; i < 4; ++i) {
            int seen = 0;
            char from = static_cast<char>(0x80);
            for (int j = 0; j < 4; ++j) {
                if (field::Mds[i][j] == factor && seen++ == occurrence)
                    from = static_cast<char>(4 * word + j);
            }
            control[static_cast<std::size_t>(4 * word + i)] = from;
        }
    }
    return control;
}

constexpr bool NoThirdOccurrence() {
    for (Byte factor : {Byte{0x01}, Byte{0x5B}, Byte{0xEF}})
        for (const auto& row : field::Mds)
            if (std::count(std::begin(row), std::end(row), factor) > (factor == 0x01 ? 1 : 2))
                return false;
    return true;
}
static_assert(NoThirdOccurrence(), "the shuffles below cover at most this many terms");

alignas(16) constexpr Shuffle Times01 = MdsShuffle(0x01, 0);
alignas(16) constexpr Shuffle Times5BFirst = MdsShuffle(0x5B, 0);
alignas(16) constexpr Shuffle Times5BSecond = MdsShuffle(0x5B, 1);
alignas(16) constexpr Shuffle TimesEFFirst = MdsShuffle(0xEF, 0);
alignas(16) constexpr Shuffle TimesEFSecond = MdsShuffle(0xEF, 1);

#define ZF_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))
#define ZF_INLINE ZF_TARGET inline __attribute__((always_inline))

// Byte k of every word in a 64-byte vector.
constexpr __mmask64 BytePosition(int k) {
    return 0x1111111111111111ULL << k;
}

ZF_INLINE __m512i Broadcast(const Shuffle& control) {
    return _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(control.data())));
}

template <int N> ZF_INLINE __m512i Rol(__m512i x) {
    return _mm512_rol_epi32(x, N);
}

ZF_INLINE __m512i Xor3(__m512i a, __m512i b, __m512i c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0x96);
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

struct Kernel {
    __m512i times5B = _mm512_set1_epi64(MultiplyMatrix(0x5B));
    __m512i timesEF = _mm512_set1_epi64(MultiplyMatrix(0xEF));
    __m512i shuffle01 = Broadcast(Times01);
    __m512i shuffle5B1 = Broadcast(Times5BFirst);
    __m512i shuffle5B2 = Broadcast(Times5BSecond);
    __m512i shuffleEF1 = Broadcast(TimesEFFirst);
    __m512i shuffleEF2 = Broadcast(TimesEFSecond);
    const Byte* sbox; // the four S-boxes, 256 bytes each, read in place
    const std::uint32_t* k;

    ZF_INLINE explicit Kernel(const KeySchedule& schedule)
        : sbox(schedule.sbox[0]), k(schedule.subKeys) {}

    // Inputs 64 * part .. 64 * part + 63 of S-box i.
    ZF_INLINE __m512i Part(int i, int part) const {
        return _mm512_loadu_si512(sbox + 256 * i + 64 * part);
    }

    // Byte k of every word through S-box k.
    ZF_INLINE __m512i SBoxes(__m512i x) const {
        __m512i lo = x;
        __m512i hi = x;
        for (int i = 0; i < 4; ++i) {
            lo = _mm512_mask2_permutex2var_epi8(Part(i, 0), lo, BytePosition(i), Part(i, 1));
            hi = _mm512_mask2_permutex2var_epi8(Part(i, 2), hi, BytePosition(i), Part(i, 3));
        }
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), lo, hi);
    }

    // g of every word: S-boxes, then the MDS matrix.
    ZF_INLINE __m512i G(__m512i x) const {
        const __m512i y = SBoxes(x);
        const __m512i y5B = _mm512_gf2p8affine_epi64_epi8(y, times5B, 0);
        const __m512i yEF = _mm512_gf2p8affine_epi64_epi8(y, timesEF, 0);
        const __m512i sum =
            Xor3(_mm512_shuffle_epi8(y, shuffle01), _mm512_shuffle_epi8(y5B, shuffle5B1),
                 _mm512_shuffle_epi8(y5B, shuffle5B2));
        return Xor3(sum, _mm512_shuffle_epi8(yEF, shuffleEF1),
                    _mm512_shuffle_epi8(yEF, shuffleEF2));
    }

    ZF_INLINE __m512i Key(int i) const { return _mm512_set1_epi32(static_cast<int>(k[i])); }

    // The 16 decryption rounds on words (a, b, c, d) after input whitening,
    // for Sets groups of 16 blocks side by side.
    template <int Sets>
    ZF_INLINE void DecryptRounds(__m512i* a, __m512i* b, __m512i* c, __m512i* d) const {
        for (int r = 7; r >= 0; --r) {
#pragma GCC unroll 2
            for (int s = 0; s < Sets; ++s) {
                const __m512i u0 = G(c[s]);
                const __m512i u1 = G(Rol<8>(d[s]));
                a[s] = Rol<1>(a[s]) ^ _mm512_add_epi32(_mm512_add_epi32(u0, u1), Key(10 + 4 * r));
                b[s] = _mm512_ror_epi32(
                    b[s] ^ _mm512_add_epi32(_mm512_add_epi32(u0, _mm512_add_epi32(u1, u1)),
                                            Key(11 + 4 * r)),
                    1);
            }
#pragma GCC unroll 2
            for (int s = 0; s < Sets; ++s) {
                const __m512i u0 = G(a[s]);
                const __m512i u1 = G(Rol<8>(b[s]));
                c[s] = Rol<1>(c[s]) ^ _mm512_add_epi32(_mm512_add_epi32(u0, u1), Key(8 + 4 * r));
                d[s] = _mm512_ror_epi32(
                    d[s] ^ _mm512_add_epi32(_mm512_add_epi32(u0, _mm512_add_epi32(u1, u1)),
                                            Key(9 + 4 * r)),
                    1);
            }
        }
    }
};

// Decrypts 16 * Sets blocks; previous holds the ciphertext block before them
// in its last lane on entry and the last of them on return.
template <int Sets>
ZF_INLINE void DecryptGroups(const Kernel& kernel, __m512i& previous, const std::uint8_t* in,
                             std::uint8_t* out) {
    __m512i cipher[Sets][4];
    __m512i a[Sets], b[Sets], c[Sets], d[Sets];
    for (int s = 0; s < Sets; ++s) {
        for (int m = 0; m < 4; ++m)
            cipher[s][m] = _mm512_loadu_si512(in + 256 * s + 64 * m);
        c[s] = cipher[s][0];
        d[s] = cipher[s][1];
        a[s] = cipher[s][2];
        b[s] = cipher[s][3];
        Transpose(c[s], d[s], a[s], b[s]);
        c[s] ^= kernel.Key(4);
        d[s] ^= kernel.Key(5);
        a[s] ^= kernel.Key(6);
        b[s] ^= kernel.Key(7);
    }
    kernel.DecryptRounds<Sets>(a, b, c, d);
    for (int s = 0; s < Sets; ++s) {
        __m512i plain[4] = {a[s] ^ kernel.Key(0), b[s] ^ kernel.Key(1), c[s] ^ kernel.Key(2),
                            d[s] ^ kernel.Key(3)};
        Transpose(plain[0], plain[1], plain[2], plain[3]);
        for (int m = 0; m < 4; ++m) {
            // Blocks 4m-1 .. 4m+2: the chaining values of blocks 4m .. 4m+3.
            const __m512i before = _mm512_alignr_epi32(cipher[s][m], previous, 12);
            _mm512_storeu_si512(out + 256 * s + 64 * m, plain[m] ^ before);
            previous = cipher[s][m];
        }
    }
}

// Groups of 16 blocks are independent; running WideSets of them side by side
// hides the latency of the permutes and multiplications.
constexpr int WideSets = 2;

ZF_TARGET std::size_t Run(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    const Kernel kernel(schedule);
    __m512i previous =
        _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain)));
    std::size_t done = 0;
    for (; blocks - done >= 16 * WideSets; done += 16 * WideSets)
        DecryptGroups<WideSets>(kernel, previous, in + 16 * done, out + 16 * done);
    for (; blocks - done >= 16; done += 16)
        DecryptGroups<1>(kernel, previous, in + 16 * done, out + 16 * done);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), _mm512_extracti32x4_epi32(previous, 3));
    return done;
}

// Run spills vector registers, S-box bytes among them, into its stack frame
// (about 1.2 KiB with GCC 12). A frame of 4 KiB zeroed at the same depth right
// afterwards overwrites them.
__attribute__((noinline)) void BurnStack() {
    unsigned char frame[4096];
    SecureZero(frame, sizeof frame);
}

} // namespace

bool Available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
    }();
    return available;
}

std::size_t DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks) {
    if (!Available() || blocks < 16)
        return 0;
    const std::size_t done = Run(schedule, chain, in, out, blocks);
    BurnStack();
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
