/*
 * Makes hidden characters visible as backslash escapes: C0 and C1 controls, DEL, and the
 * bidirectional marks and controls that can reorder displayed text. VisibleUtf8 works on raw bytes
 * and also escapes bytes that start no valid UTF-8 sequence. VisibleText works on UTF-16, escapes
 * lone surrogates, and can keep line breaks. Both share IsHiddenCharacter and AppendEscaped, so a
 * character is escaped the same way in either form.
 */
#include "platform/VisibleText.h"

#include "platform/Utf8.h"

#include <cstdint>
#include <span>

namespace zweifisch {

namespace {

constexpr char Digits[] = "0123456789abcdef";

// Writes exactly the given number of lower-case hex digits, most significant first, so 0x1B with
// two digits gives "1b".
template <typename Text> void AppendHex(Text& out, char32_t code, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out.push_back(static_cast<typename Text::value_type>(Digits[(code >> shift) & 0xF]));
    }
}

// The escaped form of a hidden character.
template <typename Text> void AppendEscaped(Text& out, char32_t code) {
    const auto append = [&out](const char* ascii) {
        for (; *ascii != '\0'; ++ascii) {
            out.push_back(static_cast<typename Text::value_type>(*ascii));
        }
    };
    if (code == '\n') {
        append("\\n");
    } else if (code == '\r') {
        append("\\r");
    } else if (code == '\t') {
        append("\\t");
    } else if (code < 0x20 || code == 0x7F) {
        append("\\x");
        AppendHex(out, code, 2);
    } else {
        append("\\u");
        AppendHex(out, code, 4);
    }
}

} // namespace

bool IsHiddenCharacter(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

std::string VisibleUtf8(std::string_view bytes) {
    const std::span<const std::uint8_t> all(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
    std::string out;
    std::size_t i = 0;
    while (i < all.size()) {
        const TUtf8Sequence sequence = Utf8SequenceAt(all.subspan(i));
        // A byte that starts no valid sequence is shown as its value, so a lone FF becomes \xff,
        // and decoding resumes at the next byte.
        if (sequence.Length == 0) {
            out += "\\x";
            AppendHex(out, all[i], 2);
            ++i;
            continue;
        }
        if (IsHiddenCharacter(sequence.Code)) {
            AppendEscaped(out, sequence.Code);
        } else {
            // A visible character is copied as its original bytes.
            out.append(bytes.substr(i, sequence.Length));
        }
        i += sequence.Length;
    }
    return out;
}

std::u16string VisibleText(std::u16string_view text, bool keepLineBreaks) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A valid pair is copied as it is, because IsHiddenCharacter lists no character above
        // U+FFFF.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(unit);
            out.push_back(text[++i]);
        } else if ((unit >= 0xD800 && unit <= 0xDFFF) ||
                   (IsHiddenCharacter(unit) &&
                    !(keepLineBreaks && (unit == '\r' || unit == '\n')))) {
            AppendEscaped(out, unit); // a lone surrogate, or a hidden character
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

} // namespace zweifisch
