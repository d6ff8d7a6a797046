#pragma once

#include "operations/Plausibility.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zweifisch {

// How much of the decrypted content the check looks at.
constexpr std::size_t CheckedContentLength = std::size_t{64} * 1024;

// How many bytes of an encrypted file give that much content: the 8-byte
// nonce, the content and two blocks on top, so that the ciphertext stealing
// at the end of a cut-off piece lies outside the checked part.
constexpr std::size_t CheckedCipherLength = 8 + CheckedContentLength + 32;

// Decrypts the first bytes of an encrypted file (at most CheckedCipherLength;
// complete when they are the whole file) in memory with the password, and
// judges the content against the extension. The plaintext is wiped before
// this returns.
TContentVerdict JudgeDecryptedHead(const std::u16string& extension, const std::uint8_t* cipherHead,
                                   std::size_t length, bool complete,
                                   const std::u16string& password);

} // namespace zweifisch
