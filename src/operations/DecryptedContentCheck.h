#pragma once

#include "operations/IMessageDialogs.h"
#include "operations/Plausibility.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

// The question before a file is decrypted: when the content that the password
// gives does not fit the extension of the plain file's name, the dialogs ask
// whether to decrypt anyway. False only when that answer is "Nein". A source
// that is not a readable regular file is left to the operation to report.
bool ConfirmDecryptedContent(const std::u16string& plainFileName,
                             const std::u16string& encryptedFileName,
                             const std::u16string& password, IMessageDialogs& dialogs);
