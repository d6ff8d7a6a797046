#pragma once

#include "password/CharClasses.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zweifisch {

// Which classes may appear (in class order) and how many characters of each
// class the password under construction already holds.
struct TCharClassSwitches {
    std::array<bool, CharClassCount> Enabled{};
    std::array<std::int32_t, CharClassCount> Counters{};
};

// The length of the password the program proposes, of upper-case letters and
// digits. A password of up to 16 characters is the key itself, with no
// stretching: one guess costs one key schedule. At 16 the generator's draws
// carry about 82 bits (its repetition limit and the forced classes counted;
// the least likely passwords about 80), where 6 carried about 29.
inline constexpr int ProposedPasswordLength = 16;

// A random password of exactly Length characters from the switched-on classes:
// every class present when Length allows, no character directly repeated, and
// no character (letters compared without case) more than Length / 8 + 1 times.
// The empty text when no class is on or Length <= 0.
std::u16string GenPassword(int length, bool special, bool upper, bool lower, bool digits);

// One random code from 0 up to the highest top member of the switched-on
// classes (126 when none is on). The code may lie in no switched-on class.
char16_t GenChar(TCharClassSwitches switches);

// Number of non-overlapping occurrences of Sub in Text, letters compared
// without regard to case. An empty Sub or Text gives 0.
int Occurs(std::u16string_view sub, std::u16string_view text);

} // namespace zweifisch
