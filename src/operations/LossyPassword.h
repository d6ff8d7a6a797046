#pragma once

#include "platform/TextEncoding.h"

#include <string>
#include <string_view>
#include <vector>

namespace zweifisch {

// A password of 17 or more UTF-16 code units becomes the key through its bytes
// in the ANSI code page. A character that the code page cannot represent, not
// even by best fit, is hashed as "?": the password is weaker than it looks,
// and the file opens with "?" in that place. Shorter passwords are used as
// their own UTF-16 bytes and lose nothing.

// The fewest code units of a password that is hashed in the code page.
constexpr std::size_t ShortestHashedPassword = 17;

// True when the key derivation would hash the password with a "?" in place
// of some of its characters.
bool PasswordLosesCharacters(std::u16string_view password,
                             const TCodePageEncoding& codePage = TEncoding::ANSI());

// The characters of Password that the code page cannot represent, each once,
// in the order of their first appearance (a surrogate pair is one character).
std::vector<std::u16string> LostCharacters(std::u16string_view password,
                                           const TCodePageEncoding& codePage = TEncoding::ANSI());

// The question before encrypting with such a password, in words a newcomer
// follows: which characters cannot be stored the way Windows stores long
// passwords, and that a similar password would then open the file too.
std::u16string LossyPasswordQuestion(std::u16string_view password,
                                     const TCodePageEncoding& codePage = TEncoding::ANSI());

} // namespace zweifisch
