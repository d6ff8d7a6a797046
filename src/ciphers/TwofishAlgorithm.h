#pragma once

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// The bare Twofish block cipher (128-bit blocks, 128-, 192- or 256-bit keys),
// free of any stream or key-object plumbing so that the key classes, the
// chaining code and the benchmarks all share one fast implementation.
namespace twofish {

inline constexpr std::size_t BlockBytes = 16;
inline constexpr std::size_t SubKeyCount = 40;

// Everything a key expands to: the 40 round subkeys and the four key-dependent
// tables. Entry x of table i is the MDS column i applied to the key-dependent
// S-box output for byte x at byte position i, so g is four lookups and three
// XORs. sbox holds the same S-box outputs before the MDS step, one byte each,
// for the vector code that applies the MDS matrix itself.
struct KeySchedule {
    std::uint32_t subKeys[SubKeyCount];
    std::uint32_t table[4][256];
    std::uint8_t sbox[4][256];
};

// Computes the process-wide MDS tables once; later calls return at once.
// Key expansion calls it itself.
void CheckPreComp();

// Expands a key of exactly 16, 24 or 32 bytes.
void ExpandKey(KeySchedule& schedule, const std::uint8_t* key, std::size_t keyBytes);

// One block each; in and out may be the same buffer.
void EncryptBlock(const KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void DecryptBlock(const KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

// CBC over whole blocks with the chaining value kept in registers.
// chain holds the chaining value on entry and the last ciphertext block on
// return. in and out may be the same buffer. Encryption runs a hand-scheduled
// loop where the build has one.
void EncryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
// The same in plain C++, for every processor; tests compare the two.
void EncryptCbcPortable(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks);
// Decryption uses vector code where the processor has it.
void DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
// The same without vector code, for every processor; tests compare the two.
void DecryptCbcPortable(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t blocks);

// Zeroes the whole schedule in a way the compiler cannot drop.
void Burn(KeySchedule& schedule);

} // namespace twofish

} // namespace zweifisch
