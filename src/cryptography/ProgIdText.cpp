/*
 * Holds text helpers: an equality that ignores case for ASCII letters only, and the substitution
 * of a decimal number into the first %d of a template.
 */
#include "cryptography/ProgIdText.h"

#include <algorithm>

namespace zweifisch {

namespace {

char16_t AsciiUpper(char16_t c) {
    // Only a to z are folded; every other code unit, non-ASCII letters included, is compared as it
    // stands.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

bool SameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

std::u16string FormatWithNumber(std::u16string_view text, long long number) {
    std::u16string result(text);
    const auto at = result.find(u"%d");
    if (at == std::u16string::npos) {
        return result;
    }
    const std::string digits = std::to_string(number);
    // to_string gives ASCII digits and an optional minus sign, so widening each char is exact; for
    // example, -5 put into "X%d" gives "X-5".
    result.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    return result;
}

} // namespace zweifisch
