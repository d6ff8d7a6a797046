#pragma once

#include <array>
#include <bitset>
#include <optional>

namespace zweifisch {

// The four disjoint character classes that both the strength rating and the
// password generator work with, in their fixed order. Only codes up to 255 can
// belong to a class; everything else (umlauts included) belongs to none.
enum TCharClass { ccSpecial, ccUpper, ccLower, ccDigits };

inline constexpr int CharClassCount = 4;
inline constexpr std::array<TCharClass, CharClassCount> CharClassOrder = {ccSpecial, ccUpper,
                                                                          ccLower, ccDigits};

using TCharSet = std::bitset<256>;

// The member set of a class: bit n stands for character code n.
const TCharSet& CharClassSet(TCharClass charClass);

// True when Code is a member of the class.
bool InCharClass(TCharClass charClass, char16_t code);

// The class that holds Code, or none.
std::optional<TCharClass> CharClassOf(char16_t code);

// The highest member of a class (tilde, Z, z, 9).
char16_t CharClassTop(TCharClass charClass);

} // namespace zweifisch
