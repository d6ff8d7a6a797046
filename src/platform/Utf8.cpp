/*
 * Decodes UTF-8 one sequence at a time, with shortest-form and scalar-value checks, and appends
 * the result as UTF-16. It either stops at the first bad byte or replaces each bad byte with
 * U+FFFD. Utf8SequenceAt also serves callers that walk the bytes themselves.
 */
#include "platform/Utf8.h"

namespace zweifisch {

namespace {

constexpr char16_t ReplacementChar = 0xFFFD;

// Above the BMP, 0x1F600 less 0x10000 is 0xF600. Its high ten bits are 0x3D and its low ten bits
// 0x200, which gives the units D83D DE00.
void AppendUtf16(char32_t code, std::u16string& text) {
    if (code >= 0x10000) {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(code));
    }
}

} // namespace

TUtf8Sequence Utf8SequenceAt(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    const std::uint8_t lead = bytes[0];
    // An ASCII byte is a complete one-byte sequence on its own.
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    // A continuation byte, or any byte from F8 up, matches no lead pattern; a sequence cut off by
    // the end of the span is invalid too.
    if (length == 0 || length > bytes.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((bytes[k] & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (bytes[k] & 0x3F);
    }
    // Rejects overlong forms, values past U+10FFFF and encoded surrogates. C0 80 builds 0, which
    // is below the two-byte minimum of 0x80, so it is refused.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {code, length};
}

bool AppendUtf8AsUtf16(std::span<const std::uint8_t> bytes, std::u16string& text,
                       TUtf8Policy policy) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const TUtf8Sequence sequence = Utf8SequenceAt(bytes.subspan(i));
        if (sequence.Length == 0) {
            if (policy == TUtf8Policy::Strict) {
                return false;
            }
            // Only one byte is skipped, so the next byte is tried as a new start and each rejected
            // byte yields exactly one U+FFFD.
            text.push_back(ReplacementChar);
            ++i;
            continue;
        }
        AppendUtf16(sequence.Code, text);
        i += sequence.Length;
    }
    return true;
}

} // namespace zweifisch
