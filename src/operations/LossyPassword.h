#pragma once

#include "platform/TextEncoding.h"

#include <string>
#include <string_view>

// A password of 17 or more UTF-16 code units becomes the key through its bytes
// in the ANSI code page. A character that the code page cannot represent, not
// even by best fit, is hashed as "?": the password is weaker than it looks,
// and the file opens with "?" in that place. Shorter passwords are used as
// their own UTF-16 bytes and lose nothing.

// The fewest code units of a password that is hashed in the code page.
constexpr std::size_t kShortestHashedPassword = 17;

// True when the key derivation would hash the password with a "?" in place
// of some of its characters.
bool PasswordLosesCharacters(std::u16string_view password,
                             const TCodePageEncoding& codePage = TEncoding::ANSI());

// "Das Kennwort enthält Zeichen, die in der Codepage Windows-NNNN nicht
// darstellbar sind; sie werden wie „?“ behandelt.", two line breaks,
// "Trotzdem verschlüsseln?"
std::u16string LossyPasswordQuestion(const TCodePageEncoding& codePage = TEncoding::ANSI());
