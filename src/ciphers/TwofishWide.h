#pragma once

#include "ciphers/TwofishAlgorithm.h"

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// Twofish CBC decryption of 128 blocks at a time with AVX-512 byte permutes
// and GFNI, chosen at run time on processors that have them. The build itself
// targets the plain x86-64 (or any other) instruction set.
namespace twofish::wide {

// True when this processor (and the operating system) can run DecryptCbc and
// the processor level (ProcessorLevel) allows it.
bool Available();

// Decrypts the largest multiple of 16 blocks not above blocks, exactly as the
// portable code would, and returns how many blocks it did (0 when Available()
// is false). chain is updated as in twofish::DecryptCbc; in and out may be the
// same buffer.
std::size_t DecryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t blocks);

} // namespace twofish::wide

} // namespace zweifisch
