#include "password/PasswordGenerator.h"

#include "password/RandomSource.h"

#include <cwctype>

namespace zweifisch {

namespace {

char16_t UpperChar(char16_t c) {
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return c; // half of a surrogate pair: no case of its own
    }
    // wint_t is 32 bits wide on Linux and 16 on Windows; as a code point the
    // result may lie beyond the BMP only on the former.
    const auto upper = static_cast<char32_t>(std::towupper(static_cast<std::wint_t>(c)));
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

// True when Sub stands at Pos of Text, letters compared without case.
bool MatchesAt(std::u16string_view sub, std::u16string_view text, std::size_t pos) {
    for (std::size_t i = 0; i < sub.size(); ++i) {
        if (UpperChar(sub[i]) != UpperChar(text[pos + i])) {
            return false;
        }
    }
    return true;
}

TCharClassSwitches OnlyClass(TCharClass charClass) {
    TCharClassSwitches switches;
    switches.Enabled[static_cast<std::size_t>(charClass)] = true;
    return switches;
}

bool IsEnabledMember(const TCharClassSwitches& switches, char16_t code) {
    const auto charClass = CharClassOf(code);
    return charClass && switches.Enabled[static_cast<std::size_t>(*charClass)];
}

} // namespace

char16_t GenChar(TCharClassSwitches switches) {
    // Later classes in this order overwrite the bound, so the highest top wins.
    char16_t bound = CharClassTop(ccSpecial);
    for (TCharClass charClass : {ccDigits, ccUpper, ccLower, ccSpecial}) {
        if (switches.Enabled[static_cast<std::size_t>(charClass)]) {
            bound = CharClassTop(charClass);
        }
    }
    return static_cast<char16_t>(RandomUpTo(bound));
}

int Occurs(std::u16string_view sub, std::u16string_view text) {
    if (sub.empty() || text.empty()) {
        return 0;
    }
    // Compared in place rather than on upper-cased copies, so that no copy of
    // a password is left in freed memory.
    int count = 0;
    std::size_t pos = 0;
    while (pos + sub.size() <= text.size()) {
        if (MatchesAt(sub, text, pos)) {
            ++count;
            pos += sub.size();
        } else {
            ++pos;
        }
    }
    return count;
}

// The random source is the system's cryptographic generator, so there is no
// clock seed to renew at each call.
std::u16string GenPassword(int length, bool special, bool upper, bool lower, bool digits) {
    TCharClassSwitches switches;
    switches.Enabled = {special, upper, lower, digits};
    if (length <= 0 || !(special || upper || lower || digits)) {
        return {};
    }

    const int limit = length / 8 + 1;
    const auto target = static_cast<std::size_t>(length);
    std::u16string result;
    result.reserve(target); // no reallocation leaves copies of the password behind

    while (result.size() < target) {
        char16_t c = GenChar(switches);

        // Within the last four positions, serve the first class still missing.
        if (result.size() + 4 >= target) {
            for (TCharClass charClass : CharClassOrder) {
                const auto index = static_cast<std::size_t>(charClass);
                if (switches.Enabled[index] && switches.Counters[index] == 0) {
                    c = GenChar(OnlyClass(charClass));
                    if (!InCharClass(charClass, c)) {
                        c = 0; // a non-member: this attempt adds nothing
                    }
                    break;
                }
            }
        }

        if (!IsEnabledMember(switches, c)) {
            continue;
        }
        if (Occurs(std::u16string_view(&c, 1), result) >= limit) {
            continue;
        }
        if (!result.empty() && result.back() == c) {
            continue;
        }
        result.push_back(c);
        ++switches.Counters[static_cast<std::size_t>(*CharClassOf(c))];
    }
    return result;
}

} // namespace zweifisch
