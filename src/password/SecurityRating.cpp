/*
 * Rates a password by its character classes and its length once repeated neighbours are collapsed.
 * The text is trimmed first. Each character that differs from the one before it adds one to the
 * collapsed length and, when it belongs to a class, to that class's count. The number of classes
 * present picks the formula, and the result is capped at 100. GetSecurityText turns a score into
 * its German rating word.
 */
#include "password/SecurityRating.h"

#include "password/CharClasses.h"
#include "platform/Trim.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace zweifisch {

int CheckSecurity(std::u16string_view password) {
    // Leading and trailing blanks and control characters do not count.
    const std::u16string_view text = TrimControls(password);
    if (text.empty()) {
        return 0;
    }

    std::array<long long, CharClassCount> counts{};
    long long collapsedLength = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The comparison is with the raw previous character, so "aaa" collapses to one character
        // and "aba" stays at three.
        if (i > 0 && text[i] == text[i - 1]) {
            continue; // a repeated neighbour adds nothing
        }
        // Characters in no class, such as umlauts, still count toward collapsedLength.
        if (const auto charClass = CharClassOf(text[i])) {
            ++counts[static_cast<std::size_t>(*charClass)];
        }
        ++collapsedLength;
    }

    const auto classesPresent =
        std::count_if(counts.begin(), counts.end(), [](long long count) { return count > 0; });
    const long long classChars = std::accumulate(counts.begin(), counts.end(), 0LL);

    long long raw = 0;
    switch (classesPresent) {
    // With one class the score uses collapsedLength: "abc" gives 3 * 30 / 16 = 5. From two classes
    // on only class members count. For example "aab1" collapses to a, b and 1, and 3 * 3300 / 600
    // gives 16.
    case 1:
        raw = collapsedLength * 30 / 16;
        break;
    case 2:
        raw = classChars * 3300 / 600;
        break;
    case 3:
        raw = classChars * 3900 / 600;
        break;
    case 4:
        raw = classChars * 4500 / 600;
        break;
    // Zero classes present, meaning no character of the text lies in any class.
    default:
        raw = 0;
        break;
    }
    // Four classes reach the cap at 14 class characters, since 14 * 4500 / 600 = 105.
    return static_cast<int>(std::min(raw, 100LL));
}

std::u16string GetSecurityText(int score) {
    if (score >= 1 && score <= 20) {
        return u"Sehr unsicher";
    }
    if (score >= 21 && score <= 30) {
        return u"Unsicher";
    }
    if (score >= 31 && score <= 50) {
        return u"Mittelmäßig";
    }
    if (score >= 51 && score <= 80) {
        return u"Sicher";
    }
    if (score >= 81 && score <= 100) {
        return u"Sehr sicher";
    }
    return {};
}

} // namespace zweifisch
