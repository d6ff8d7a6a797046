#include "ciphers/TwofishAlgorithm.h"

#include "ciphers/StackBurn.h"
#include "ciphers/TwofishAvx2.h"
#include "ciphers/TwofishEncryptLoop.h"
#include "ciphers/TwofishField.h"
#include "ciphers/TwofishWide.h"
#include "platform/Wipe.h"

#include <array>
#include <cstring>

namespace zweifisch {

namespace twofish {
namespace {

using Byte = std::uint8_t;
using Word = std::uint32_t;
using Permutation = std::array<Byte, 256>;
using Nibbles = std::array<Byte, 16>;

// The fixed permutations q0 and q1, built at compile time from the four 4-bit
// tables that define each of them in the Twofish paper.
constexpr Byte Ror4(Byte x) {
    return static_cast<Byte>(((x >> 1) | (x << 3)) & 0x0F);
}

constexpr Permutation MakeQ(const Nibbles& t0, const Nibbles& t1, const Nibbles& t2,
                            const Nibbles& t3) {
    Permutation q{};
    for (int x = 0; x < 256; ++x) {
        Byte a = static_cast<Byte>(x >> 4);
        Byte b = static_cast<Byte>(x & 0x0F);
        Byte a1 = a ^ b;
        Byte b1 = static_cast<Byte>((a ^ Ror4(b) ^ (a << 3)) & 0x0F);
        Byte a2 = t0[a1];
        Byte b2 = t1[b1];
        Byte a3 = a2 ^ b2;
        Byte b3 = static_cast<Byte>((a2 ^ Ror4(b2) ^ (a2 << 3)) & 0x0F);
        q[static_cast<std::size_t>(x)] = static_cast<Byte>((t3[b3] << 4) | t2[a3]);
    }
    return q;
}

constexpr Permutation Q0 =
    MakeQ({0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
          {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
          {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
          {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA});
constexpr Permutation Q1 =
    MakeQ({0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
          {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
          {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
          {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA});

// Published first bytes of the two permutations; a typo in the nibble tables
// above fails the build here.
static_assert(Q0[0] == 0xA9 && Q0[1] == 0x67 && Q0[255] == 0xE0);
static_assert(Q1[0] == 0x75 && Q1[1] == 0xF3 && Q1[255] == 0x91);

constexpr Byte RsMatrix[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

// MDS column j times the last permutation at byte position j of h
// (q1, q0, q1, q0), indexed by that permutation's input.
Word Mds[4][256];
// Column c of the Reed-Solomon matrix times every byte value, so that a key
// word of the S-boxes is eight lookups.
Word Rs[8][256];
bool mdsReady = false;

void ComputeMds() {
    const Permutation* last[4] = {&Q1, &Q0, &Q1, &Q0};
    for (int j = 0; j < 4; ++j) {
        for (int x = 0; x < 256; ++x) {
            Byte y = (*last[j])[static_cast<std::size_t>(x)];
            Word w = 0;
            for (int row = 0; row < 4; ++row)
                w |= Word{field::Multiply(field::Mds[row][j], y, field::MdsPolynomial)}
                     << (8 * row);
            Mds[j][x] = w;
        }
    }
    for (int col = 0; col < 8; ++col) {
        for (int x = 0; x < 256; ++x) {
            Word w = 0;
            for (int row = 0; row < 4; ++row)
                w |= Word{field::Multiply(RsMatrix[row][col], x, field::RsPolynomial)} << (8 * row);
            Rs[col][x] = w;
        }
    }
}

constexpr Byte ByteOf(Word w, int i) {
    return static_cast<Byte>(w >> (8 * i));
}
constexpr Word Rol(Word x, int n) {
    return (x << n) | (x >> (32 - n));
}
constexpr Word Ror(Word x, int n) {
    return (x >> n) | (x << (32 - n));
}

Word LoadLe(const Byte* p) {
    return Word{p[0]} | (Word{p[1]} << 8) | (Word{p[2]} << 16) | (Word{p[3]} << 24);
}

void StoreLe(Byte* p, Word w) {
    p[0] = static_cast<Byte>(w);
    p[1] = static_cast<Byte>(w >> 8);
    p[2] = static_cast<Byte>(w >> 16);
    p[3] = static_cast<Byte>(w >> 24);
}

// The permutations applied at byte position j, from the innermost (used only
// with 256-bit keys) to the one just before the MDS table.
constexpr const Permutation* Stage4[4] = {&Q1, &Q0, &Q0, &Q1};
constexpr const Permutation* Stage3[4] = {&Q1, &Q1, &Q0, &Q0};
constexpr const Permutation* Stage2[4] = {&Q0, &Q1, &Q0, &Q1};
constexpr const Permutation* Stage1[4] = {&Q0, &Q0, &Q1, &Q1};

// The key-dependent part of h at byte position j, without the MDS step.
// words[0..k-1] are the list L of the paper.
template <int K> Byte HByte(Byte y, int j, const Word* words) {
    if constexpr (K == 4)
        y = (*Stage4[j])[y] ^ ByteOf(words[3], j);
    if constexpr (K >= 3)
        y = (*Stage3[j])[y] ^ ByteOf(words[2], j);
    y = (*Stage2[j])[y] ^ ByteOf(words[1], j);
    return (*Stage1[j])[y] ^ ByteOf(words[0], j);
}

template <int K> Word H(Byte x, const Word* words) {
    return Mds[0][HByte<K>(x, 0, words)] ^ Mds[1][HByte<K>(x, 1, words)] ^
           Mds[2][HByte<K>(x, 2, words)] ^ Mds[3][HByte<K>(x, 3, words)];
}

// Reed-Solomon code of 8 key bytes: one S-box key word.
Word RsWord(const Byte* eight) {
    Word w = 0;
    for (int col = 0; col < 8; ++col)
        w ^= Rs[col][eight[col]];
    return w;
}

template <int K> void MakeSubKeys(KeySchedule& schedule, const Word* even, const Word* odd) {
    for (int i = 0; i < 20; ++i) {
        const Word a = H<K>(static_cast<Byte>(2 * i), even);
        const Word b = Rol(H<K>(static_cast<Byte>(2 * i + 1), odd), 8);
        schedule.subKeys[2 * i] = a + b;
        schedule.subKeys[2 * i + 1] = Rol(a + 2 * b, 9);
    }
}

template <int K> void FillTables(KeySchedule& schedule, const Word* sboxKey) {
    // All four positions per byte value: four independent lookup chains that
    // the processor can overlap.
    Byte l[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < K; ++i)
            l[i][j] = ByteOf(sboxKey[i], j);
    for (int x = 0; x < 256; ++x) {
        Byte y0 = static_cast<Byte>(x), y1 = y0, y2 = y0, y3 = y0;
        if constexpr (K == 4) {
            y0 = Q1[y0] ^ l[3][0];
            y1 = Q0[y1] ^ l[3][1];
            y2 = Q0[y2] ^ l[3][2];
            y3 = Q1[y3] ^ l[3][3];
        }
        if constexpr (K >= 3) {
            y0 = Q1[y0] ^ l[2][0];
            y1 = Q1[y1] ^ l[2][1];
            y2 = Q0[y2] ^ l[2][2];
            y3 = Q0[y3] ^ l[2][3];
        }
        schedule.table[0][x] = Mds[0][Q0[Q0[y0] ^ l[1][0]] ^ l[0][0]];
        schedule.table[1][x] = Mds[1][Q0[Q1[y1] ^ l[1][1]] ^ l[0][1]];
        schedule.table[2][x] = Mds[2][Q1[Q0[y2] ^ l[1][2]] ^ l[0][2]];
        schedule.table[3][x] = Mds[3][Q1[Q1[y3] ^ l[1][3]] ^ l[0][3]];
        // The S-box outputs themselves: the byte that MDS column j multiplies
        // by 1 (rows 0, 3, 2, 1).
        schedule.sbox[0][x] = ByteOf(schedule.table[0][x], 0);
        schedule.sbox[1][x] = ByteOf(schedule.table[1][x], 3);
        schedule.sbox[2][x] = ByteOf(schedule.table[2][x], 2);
        schedule.sbox[3][x] = ByteOf(schedule.table[3][x], 1);
    }
    SecureZero(l, sizeof l);
}

// g on a word, and g on the word rotated left by 8, as four lookups each.
// Each table is indexed on its own, so that its offset is a constant in the
// address instead of an addition on the way to the load.
// Byte N of x as a table index. On x86-64, bytes 1 and 3 are read from the
// high-byte register (ah, bh, ...) of x and of x shifted by 16, which shares
// the shift with byte 2: one instruction each where GCC would shift or copy
// and zero-extend once more (measured with the lanes below: the portable
// decryption about 4 % faster).
template <int N> inline __attribute__((always_inline)) std::size_t ByteIndex(Word x) {
#if defined(__x86_64__) && defined(__GNUC__)
    if constexpr (N == 1 || N == 3) {
        std::size_t i;
        __asm__("movzbl %h1, %k0" : "=R"(i) : "Q"(x >> (8 * (N - 1))));
        return i;
    }
#endif
    return (x >> (8 * N)) & 0xFFu;
}
#define ZF_B(x, n) ByteIndex<n>(x)
#define ZF_G0(x) ((T[0][ZF_B(x, 0)] ^ T[1][ZF_B(x, 1)]) ^ (T[2][ZF_B(x, 2)] ^ T[3][ZF_B(x, 3)]))
#define ZF_G1(x) ((T[0][ZF_B(x, 3)] ^ T[1][ZF_B(x, 0)]) ^ (T[2][ZF_B(x, 1)] ^ T[3][ZF_B(x, 2)]))

// Keeps the compiler from regrouping a sum: the value is taken as it stands.
#define ZF_KEEP(v) __asm__("" : "+r"(v))

// The word fed to G0 comes out of the previous round one rotation later than
// the word fed to G1, so u1's share of both sums (with the round key) is
// formed while u0's lookups are still on their way: u0 then meets one
// addition before the XOR instead of two.
#define ZF_ENCRYPT_HALF(x, y, z, w, k0, k1)                                                        \
    do {                                                                                           \
        const Word u0 = ZF_G0(x);                                                                  \
        const Word u1 = ZF_G1(y);                                                                  \
        Word s0 = u1 + (k0);                                                                       \
        Word s1 = 2 * u1 + (k1);                                                                   \
        ZF_KEEP(s0);                                                                               \
        ZF_KEEP(s1);                                                                               \
        z = Ror(z ^ (u0 + s0), 1);                                                                 \
        w = Rol(w, 1) ^ (u0 + s1);                                                                 \
    } while (0)

// Two rounds that leave the words in place: the first updates c and d from a
// and b, the second a and b from c and d.
#define ZF_ENCRYPT_PAIR(r)                                                                         \
    do {                                                                                           \
        ZF_ENCRYPT_HALF(a, b, c, d, k[8 + 4 * (r)], k[9 + 4 * (r)]);                               \
        ZF_ENCRYPT_HALF(c, d, a, b, k[10 + 4 * (r)], k[11 + 4 * (r)]);                             \
    } while (0)

#define ZF_DECRYPT_PAIR(r)                                                                         \
    do {                                                                                           \
        Word u0 = ZF_G0(c);                                                                        \
        Word u1 = ZF_G1(d);                                                                        \
        a = Rol(a, 1) ^ (u0 + u1 + k[10 + 4 * (r)]);                                               \
        b = Ror(b ^ (u0 + 2 * u1 + k[11 + 4 * (r)]), 1);                                           \
        u0 = ZF_G0(a);                                                                             \
        u1 = ZF_G1(b);                                                                             \
        c = Rol(c, 1) ^ (u0 + u1 + k[8 + 4 * (r)]);                                                \
        d = Ror(d ^ (u0 + 2 * u1 + k[9 + 4 * (r)]), 1);                                            \
    } while (0)

// One base pointer for all four tables keeps registers free for the state.
#define ZF_TABLES(schedule)                                                                        \
    const Word(*T)[256] = (schedule).table;                                                        \
    const Word* k = (schedule).subKeys

// Encrypts the words (a, b, c, d) after input whitening; the result is
// (c, d, a, b) before output whitening.
inline __attribute__((always_inline)) void EncryptRounds(const KeySchedule& schedule, Word& a,
                                                         Word& b, Word& c, Word& d) {
    ZF_TABLES(schedule);
    ZF_ENCRYPT_PAIR(0);
    ZF_ENCRYPT_PAIR(1);
    ZF_ENCRYPT_PAIR(2);
    ZF_ENCRYPT_PAIR(3);
    ZF_ENCRYPT_PAIR(4);
    ZF_ENCRYPT_PAIR(5);
    ZF_ENCRYPT_PAIR(6);
    ZF_ENCRYPT_PAIR(7);
}

inline __attribute__((always_inline)) void DecryptRounds(const KeySchedule& schedule, Word& a,
                                                         Word& b, Word& c, Word& d) {
    ZF_TABLES(schedule);
    ZF_DECRYPT_PAIR(7);
    ZF_DECRYPT_PAIR(6);
    ZF_DECRYPT_PAIR(5);
    ZF_DECRYPT_PAIR(4);
    ZF_DECRYPT_PAIR(3);
    ZF_DECRYPT_PAIR(2);
    ZF_DECRYPT_PAIR(1);
    ZF_DECRYPT_PAIR(0);
}

// Several blocks through the decryption rounds side by side.
template <std::size_t N>
inline __attribute__((always_inline)) void DecryptRoundsLanes(const KeySchedule& schedule, Word* a,
                                                              Word* b, Word* c, Word* d) {
    ZF_TABLES(schedule);
    // Each lane's half round is written whole; the processor overlaps the
    // lanes by itself, and fewer values stay live across the lanes than when
    // all lookups come first (fewer spills).
    for (int r = 7; r >= 0; --r) {
#pragma GCC unroll 4
        for (std::size_t l = 0; l < N; ++l) {
            const Word u0 = ZF_G0(c[l]);
            const Word u1 = ZF_G1(d[l]);
            a[l] = Rol(a[l], 1) ^ (u0 + u1 + k[10 + 4 * r]);
            b[l] = Ror(b[l] ^ (u0 + 2 * u1 + k[11 + 4 * r]), 1);
        }
#pragma GCC unroll 4
        for (std::size_t l = 0; l < N; ++l) {
            const Word u0 = ZF_G0(a[l]);
            const Word u1 = ZF_G1(b[l]);
            c[l] = Rol(c[l], 1) ^ (u0 + u1 + k[8 + 4 * r]);
            d[l] = Ror(d[l] ^ (u0 + 2 * u1 + k[9 + 4 * r]), 1);
        }
    }
}

} // namespace

void CheckPreComp() {
    if (mdsReady)
        return;
    ComputeMds();
    mdsReady = true;
}

void ExpandKey(KeySchedule& schedule, const std::uint8_t* key, std::size_t keyBytes) {
    CheckPreComp();
    const int k = static_cast<int>(keyBytes / 8); // 2, 3 or 4 64-bit words

    Word even[4] = {};    // M0, M2, ...
    Word odd[4] = {};     // M1, M3, ...
    Word sboxKey[4] = {}; // S_(k-1) ... S_0: the RS words in reverse order
    for (int i = 0; i < k; ++i) {
        even[i] = LoadLe(key + 8 * i);
        odd[i] = LoadLe(key + 8 * i + 4);
        sboxKey[k - 1 - i] = RsWord(key + 8 * i);
    }

    if (k == 2) {
        MakeSubKeys<2>(schedule, even, odd);
        FillTables<2>(schedule, sboxKey);
    } else if (k == 3) {
        MakeSubKeys<3>(schedule, even, odd);
        FillTables<3>(schedule, sboxKey);
    } else {
        MakeSubKeys<4>(schedule, even, odd);
        FillTables<4>(schedule, sboxKey);
    }

    SecureZero(even, sizeof even);
    SecureZero(odd, sizeof odd);
    SecureZero(sboxKey, sizeof sboxKey);
}

void EncryptBlock(const KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
    const Word* k = schedule.subKeys;
    Word a = LoadLe(in) ^ k[0];
    Word b = LoadLe(in + 4) ^ k[1];
    Word c = LoadLe(in + 8) ^ k[2];
    Word d = LoadLe(in + 12) ^ k[3];
    EncryptRounds(schedule, a, b, c, d);
    StoreLe(out, c ^ k[4]);
    StoreLe(out + 4, d ^ k[5]);
    StoreLe(out + 8, a ^ k[6]);
    StoreLe(out + 12, b ^ k[7]);
}

void DecryptBlock(const KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
    const Word* k = schedule.subKeys;
    Word c = LoadLe(in) ^ k[4];
    Word d = LoadLe(in + 4) ^ k[5];
    Word a = LoadLe(in + 8) ^ k[6];
    Word b = LoadLe(in + 12) ^ k[7];
    DecryptRounds(schedule, a, b, c, d);
    StoreLe(out, a ^ k[0]);
    StoreLe(out + 4, b ^ k[1]);
    StoreLe(out + 8, c ^ k[2]);
    StoreLe(out + 12, d ^ k[3]);
}

void EncryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
    if (loop::Available()) {
        loop::EncryptCbc(schedule, chain, in, out, blocks);
        return;
    }
    EncryptCbcPortable(schedule, chain, in, out, blocks);
}

void EncryptCbcPortable(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks) {
    const Word* k = schedule.subKeys;
    Word v0 = LoadLe(chain);
    Word v1 = LoadLe(chain + 4);
    Word v2 = LoadLe(chain + 8);
    Word v3 = LoadLe(chain + 12);
    for (; blocks != 0; --blocks, in += BlockBytes, out += BlockBytes) {
        Word a = LoadLe(in) ^ v0 ^ k[0];
        Word b = LoadLe(in + 4) ^ v1 ^ k[1];
        Word c = LoadLe(in + 8) ^ v2 ^ k[2];
        Word d = LoadLe(in + 12) ^ v3 ^ k[3];
        EncryptRounds(schedule, a, b, c, d);
        v0 = c ^ k[4];
        v1 = d ^ k[5];
        v2 = a ^ k[6];
        v3 = b ^ k[7];
        StoreLe(out, v0);
        StoreLe(out + 4, v1);
        StoreLe(out + 8, v2);
        StoreLe(out + 12, v3);
    }
    StoreLe(chain, v0);
    StoreLe(chain + 4, v1);
    StoreLe(chain + 8, v2);
    StoreLe(chain + 12, v3);
}

void DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
    // The widest path the processor level allows takes what it can; the
    // narrower ones take the rest.
    std::size_t done = wide::DecryptCbc(schedule, chain, in, out, blocks);
    done += avx2::DecryptCbc(schedule, chain, in + BlockBytes * done, out + BlockBytes * done,
                             blocks - done);
    if (done == blocks)
        return;
    DecryptCbcPortable(schedule, chain, in + BlockBytes * done, out + BlockBytes * done,
                       blocks - done);
    // The interleaved rounds spill state words (under 256 bytes with GCC 12).
    BurnStack<1024>();
}

void DecryptCbcPortable(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks) {
    // CBC decryption of different blocks is independent; working on several
    // at once lets the processor overlap their table lookups.
    const Word* k = schedule.subKeys;
    Word previous[4] = {LoadLe(chain), LoadLe(chain + 4), LoadLe(chain + 8), LoadLe(chain + 12)};
    while (blocks != 0) {
        constexpr std::size_t Lanes = 4;
        const std::size_t n = blocks < Lanes ? 1 : Lanes;
        Word a[Lanes], b[Lanes], c[Lanes], d[Lanes];
        Word cipher[Lanes][4];
        if (n == Lanes) {
            for (std::size_t l = 0; l < Lanes; ++l) {
                for (int w = 0; w < 4; ++w)
                    cipher[l][w] = LoadLe(in + 16 * l + 4 * w);
                c[l] = cipher[l][0] ^ k[4];
                d[l] = cipher[l][1] ^ k[5];
                a[l] = cipher[l][2] ^ k[6];
                b[l] = cipher[l][3] ^ k[7];
            }
            DecryptRoundsLanes<Lanes>(schedule, a, b, c, d);
        } else {
            for (int w = 0; w < 4; ++w)
                cipher[0][w] = LoadLe(in + 4 * w);
            c[0] = cipher[0][0] ^ k[4];
            d[0] = cipher[0][1] ^ k[5];
            a[0] = cipher[0][2] ^ k[6];
            b[0] = cipher[0][3] ^ k[7];
            DecryptRounds(schedule, a[0], b[0], c[0], d[0]);
        }
        for (std::size_t l = 0; l < n; ++l) {
            StoreLe(out + 16 * l, a[l] ^ k[0] ^ previous[0]);
            StoreLe(out + 16 * l + 4, b[l] ^ k[1] ^ previous[1]);
            StoreLe(out + 16 * l + 8, c[l] ^ k[2] ^ previous[2]);
            StoreLe(out + 16 * l + 12, d[l] ^ k[3] ^ previous[3]);
            for (int w = 0; w < 4; ++w)
                previous[w] = cipher[l][w];
        }
        in += 16 * n;
        out += 16 * n;
        blocks -= n;
    }
    for (int w = 0; w < 4; ++w)
        StoreLe(chain + 4 * w, previous[w]);
}

void Burn(KeySchedule& schedule) {
    SecureZero(&schedule, sizeof schedule);
}

} // namespace twofish

} // namespace zweifisch
