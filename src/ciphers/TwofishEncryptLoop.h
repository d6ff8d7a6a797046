#pragma once

#include "ciphers/TwofishAlgorithm.h"

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// Twofish CBC encryption as one x86-64 loop with a fixed register plan: the
// four state words, the schedule's address and the running pointers stay in
// registers for the whole run, and each round is scheduled so that the word
// that arrives last from the previous round meets as few steps as possible.
// CBC encryption is one long chain of dependent rounds, so that chain's
// length is the speed.
namespace twofish::loop {

// True when this build has the loop (x86-64 compiled by GCC or Clang).
bool Available();

// Exactly as twofish::EncryptCbc; only to be called when Available().
void EncryptCbc(const KeySchedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);

} // namespace twofish::loop

} // namespace zweifisch
