#include "ciphers/TwofishEncryptLoop.h"

#include <cstddef>

namespace zweifisch {

namespace twofish::loop {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// The loop addresses the schedule by constant offsets from its start.
static_assert(offsetof(KeySchedule, subKeys) == 0);
static_assert(offsetof(KeySchedule, table) == 160);
static_assert(sizeof(KeySchedule::table[0]) == 0x400);

std::uint32_t LoadWord(const std::uint8_t* p) {
    std::uint32_t w;
    __builtin_memcpy(&w, p, 4);
    return w;
}

void StoreWord(std::uint8_t* p, std::uint32_t w) {
    __builtin_memcpy(p, &w, 4);
}

} // namespace

// The state words a, b, c, d live in eax, ebx, ecx, edx, whose second bytes
// can be read directly (%ah and so on). g's four lookups for a word x:
// byte 0 and byte 1 by a single zero-extending move, byte 3 by one shift and
// byte 2 by a shift and a move. %%esi and %%edi take the second bytes: the
// registers that can receive %ah cannot be r8..r15.
//
// ZF_HALF(x, y, z, w, k0, k1) is one round: u0 = g(x), u1 = g(y rotated
// left by 8), z = (z xor (u0 + u1 + K0)) rotated right by 1, w = (w rotated
// left by 1) xor (u0 + 2 u1 + K1). y comes from the previous round one step
// earlier than x (x was last rotated after its XOR), so u1 + K0 and
// 2 u1 + K1 are ready before u0 and each of u0's two sums is one addition.
#define ZF_HALF(x, y, z, w, k0, k1)                                                                \
    "movzbl %%" x "l, %%esi\n\t"                                                                   \
    "movzbl %%" x "h, %%edi\n\t"                                                                   \
    "movl %%e" x "x, %%r13d\n\t"                                                                   \
    "shrl $24, %%r13d\n\t"                                                                         \
    "movl %%e" x "x, %%r14d\n\t"                                                                   \
    "shrl $16, %%r14d\n\t"                                                                         \
    "movzbl %%r14b, %%r14d\n\t"                                                                    \
    "movl 0x0a0(%[s],%%rsi,4), %%r12d\n\t"                                                         \
    "xorl 0x4a0(%[s],%%rdi,4), %%r12d\n\t"                                                         \
    "movl 0xca0(%[s],%%r13,4), %%r13d\n\t"                                                         \
    "xorl 0x8a0(%[s],%%r14,4), %%r13d\n\t"                                                         \
    "xorl %%r13d, %%r12d\n\t"                                                                      \
    "movzbl %%" y "l, %%esi\n\t"                                                                   \
    "movzbl %%" y "h, %%edi\n\t"                                                                   \
    "movl %%e" y "x, %%r13d\n\t"                                                                   \
    "shrl $24, %%r13d\n\t"                                                                         \
    "movl %%e" y "x, %%r14d\n\t"                                                                   \
    "shrl $16, %%r14d\n\t"                                                                         \
    "movzbl %%r14b, %%r14d\n\t"                                                                    \
    "movl 0x4a0(%[s],%%rsi,4), %%r15d\n\t"                                                         \
    "xorl 0x8a0(%[s],%%rdi,4), %%r15d\n\t"                                                         \
    "movl 0x0a0(%[s],%%r13,4), %%r13d\n\t"                                                         \
    "xorl 0xca0(%[s],%%r14,4), %%r13d\n\t"                                                         \
    "xorl %%r13d, %%r15d\n\t"                                                                      \
    "movl " k1 "(%[s]), %%esi\n\t"                                                                 \
    "leal (%%rsi,%%r15,2), %%esi\n\t"                                                              \
    "addl " k0 "(%[s]), %%r15d\n\t"                                                                \
    "addl %%r12d, %%r15d\n\t"                                                                      \
    "addl %%r12d, %%esi\n\t"                                                                       \
    "xorl %%r15d, %%e" z "x\n\t"                                                                   \
    "rorl $1, %%e" z "x\n\t"                                                                       \
    "roll $1, %%e" w "x\n\t"                                                                       \
    "xorl %%esi, %%e" w "x\n\t"

// One word of the next block's input: plaintext xor input whitening xor the
// previous block's output whitening, and last (the only step that waits for
// the previous block) the word left by its rounds.
#define ZF_INPUT(offset, k, OutBytes, last, into)                                                  \
    "movl " offset "(%[in]), %%" into "\n\t"                                                       \
    "xorl " k "(%[s]), %%" into "\n\t"                                                             \
    "xorl " OutBytes "(%[s]), %%" into "\n\t"                                                      \
    "xorl %%e" last "x, %%" into "\n\t"

#define ZF_OUTPUT(offset, OutBytes, word)                                                          \
    "movl %%e" word "x, %%esi\n\t"                                                                 \
    "xorl " OutBytes "(%[s]), %%esi\n\t"                                                           \
    "movl %%esi, " offset "(%[out])\n\t"

bool Available() {
    return true;
}

void EncryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0)
        return;
    const std::uint32_t* k = schedule.subKeys;
    // Between blocks the words stand as the rounds leave them: (c, d, a, b)
    // is the ciphertext before output whitening. The chaining value is put
    // in that form.
    std::uint32_t c = LoadWord(chain) ^ k[4];
    std::uint32_t d = LoadWord(chain + 4) ^ k[5];
    std::uint32_t a = LoadWord(chain + 8) ^ k[6];
    std::uint32_t b = LoadWord(chain + 12) ^ k[7];
    const std::uint8_t* end = in + 16 * blocks;
    __asm__ volatile(
        ".p2align 4\n"
        "1:\n\t" ZF_INPUT("0", "0", "16", "c", "esi") ZF_INPUT("4", "4", "20", "d", "edi")
            ZF_INPUT("8", "8", "24", "a", "r12d") ZF_INPUT(
                "12", "12", "28", "b",
                "r13d") "movl %%esi, %%eax\n\t"
                        "movl %%edi, %%ebx\n\t"
                        "movl %%r12d, %%ecx\n\t"
                        "movl %%r13d, %%edx\n\t" ZF_HALF("a", "b", "c", "d", "32", "36") ZF_HALF(
                            "c", "d", "a", "b", "40", "44") ZF_HALF("a", "b", "c", "d", "48", "52")
                            ZF_HALF("c", "d", "a", "b", "56", "60") ZF_HALF(
                                "a", "b", "c", "d", "64",
                                "68") ZF_HALF("c", "d", "a", "b", "72", "76")
                                ZF_HALF("a", "b", "c", "d", "80", "84") ZF_HALF(
                                    "c", "d", "a", "b",
                                    "88", "92") ZF_HALF("a", "b", "c", "d", "96", "100")
                                    ZF_HALF("c", "d", "a", "b", "104",
                                            "108") ZF_HALF("a", "b", "c", "d", "112", "116")
                                        ZF_HALF("c", "d", "a", "b", "120",
                                                "124") ZF_HALF("a", "b", "c", "d", "128", "132")
                                            ZF_HALF("c", "d", "a", "b", "136",
                                                    "140") ZF_HALF("a", "b", "c", "d", "144", "148")
                                                ZF_HALF("c", "d", "a", "b", "152", "156") ZF_OUTPUT(
                                                    "0", "16", "c") ZF_OUTPUT("4", "20", "d")
                                                    ZF_OUTPUT("8", "24", "a") ZF_OUTPUT(
                                                        "12", "28", "b") "addq $16, %[in]\n\t"
                                                                         "addq $16, %[out]\n\t"
                                                                         "cmpq %[end], %[in]\n\t"
                                                                         "jne 1b\n\t"
        : "+a"(a), "+b"(b), "+c"(c), "+d"(d), [in] "+r"(in), [out] "+r"(out)
        : [s] "r"(&schedule), [end] "r"(end)
        : "rsi", "rdi", "r12", "r13", "r14", "r15", "cc", "memory");
    StoreWord(chain, c ^ k[4]);
    StoreWord(chain + 4, d ^ k[5]);
    StoreWord(chain + 8, a ^ k[6]);
    StoreWord(chain + 12, b ^ k[7]);
}

#else

bool Available() {
    return false;
}

void EncryptCbc(const KeySchedule&, std::uint8_t*, const std::uint8_t*, std::uint8_t*,
                std::size_t) {}

#endif

} // namespace twofish::loop

} // namespace zweifisch
