#pragma once

#include "ciphers/TwofishAlgorithm.h"

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// Twofish CBC decryption of 32 blocks at a time on byte slices, the S-boxes
// applied with AVX2 byte shuffles; chosen at run time on processors with AVX2
// and BMI2. The build itself targets the plain x86-64 (or any other)
// instruction set.
namespace twofish::avx2 {

// True when this processor (and the operating system) can run DecryptCbc and
// the processor level (ProcessorLevel) allows it.
bool Available();

// Decrypts the largest multiple of 8 blocks not above blocks, exactly as the
// portable code would, and returns how many blocks it did (0 when Available()
// is false). chain is updated as in twofish::DecryptCbc; in and out may be the
// same buffer.
std::size_t DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks);

} // namespace twofish::avx2

} // namespace zweifisch
