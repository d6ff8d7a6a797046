#pragma once

#include <string>
#include <string_view>

namespace zweifisch {

// Programmatic identifiers ("native.Twofish") and display names are compared
// ignoring the letter case of the ASCII letters; they are ASCII by convention.
bool SameText(std::u16string_view a, std::u16string_view b);

// Text with its first "%d" replaced by the decimal number ("AES-%d" -> "AES-128").
std::u16string FormatWithNumber(std::u16string_view text, long long number);

} // namespace zweifisch
