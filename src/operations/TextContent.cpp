#include "operations/TextContent.h"

namespace zweifisch {

namespace {

constexpr std::uint8_t Tab = 0x09;
constexpr std::uint8_t LineFeed = 0x0A;
constexpr std::uint8_t FormFeed = 0x0C;
constexpr std::uint8_t CarriageReturn = 0x0D;
constexpr std::uint8_t Delete = 0x7F;

bool IsAllowedControl(std::uint32_t c) {
    return c == Tab || c == LineFeed || c == FormFeed || c == CarriageReturn;
}

bool IsForbiddenControl(std::uint32_t c) {
    return (c < 0x20 && !IsAllowedControl(c)) || c == Delete;
}

// The length of the UTF-8 sequence that lead starts, 0 for a byte that
// cannot start one.
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The range the byte after lead must lie in; it excludes overlong forms,
// surrogates and code points above U+10FFFF.
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return second >= 0x80 && second <= 0xBF;
    }
}

bool IsValidUtf8(const std::uint8_t* bytes, std::size_t length, bool complete) {
    std::size_t i = 0;
    while (i < length) {
        const std::size_t needed = SequenceLength(bytes[i]);
        if (needed == 0) {
            return false;
        }
        // A sequence that the end of the head cut off is judged by what there is.
        const std::size_t present = length - i < needed ? length - i : needed;
        if (present < needed && complete) {
            return false;
        }
        for (std::size_t k = 1; k < present; ++k) {
            const std::uint8_t next = bytes[i + k];
            if (k == 1 ? !SecondByteFits(bytes[i], next) : (next & 0xC0) != 0x80) {
                return false;
            }
        }
        i += present;
    }
    return true;
}

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 units from the given one on: paired surrogates, no control
// characters, none of the non-characters U+FFFE and U+FFFF.
bool IsUtf16(const std::uint8_t* bytes, std::size_t length, bool complete, bool littleEndian,
             std::size_t firstUnit) {
    if (length % 2 != 0 && complete) {
        return false;
    }
    const std::size_t units = length / 2;
    auto unitAt = [&](std::size_t index) -> std::uint32_t {
        const std::uint32_t first = bytes[2 * index];
        const std::uint32_t second = bytes[2 * index + 1];
        return littleEndian ? first | second << 8 : first << 8 | second;
    };
    for (std::size_t i = firstUnit; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (IsHighSurrogate(unit)) {
            if (i + 1 == units) {
                return !complete;
            }
            if (!IsLowSurrogate(unitAt(++i))) {
                return false;
            }
        } else if (IsLowSurrogate(unit) || IsForbiddenControl(unit) || unit >= 0xFFFE) {
            return false;
        }
    }
    return true;
}

// Noise breaks the pairing of surrogates about once in 32 units, so UTF-16
// without a byte-order mark is told from noise once it is this long.
constexpr std::size_t MinimumUnmarkedUtf16 = 1024;

bool IsUtf16Text(const std::uint8_t* bytes, std::size_t length, bool complete) {
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        return IsUtf16(bytes, length, complete, true, 1);
    }
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return IsUtf16(bytes, length, complete, false, 1);
    }
    return length >= MinimumUnmarkedUtf16 && (IsUtf16(bytes, length, complete, true, 0) ||
                                              IsUtf16(bytes, length, complete, false, 0));
}

// Real texts now and then carry a stray control character (an old editor's
// end-of-file mark, a terminal escape in a log); noise has one in every nine
// bytes. Up to one in StrayControlSpacing bytes is let pass, none in a text
// shorter than that.
constexpr std::size_t StrayControlSpacing = 256;

// Every byte of Windows-1252 is a character; the control bytes are the ones a
// text file does not hold.
bool IsWindows1252Text(const std::uint8_t* bytes, std::size_t length) {
    std::size_t controls = 0;
    for (std::size_t i = 0; i < length; ++i) {
        controls += IsForbiddenControl(bytes[i]) ? 1 : 0;
    }
    return controls <= length / StrayControlSpacing;
}

// UTF-32: code points only, no control characters. Noise fits that in one
// unit of 250, so even without a byte-order mark two units tell.
bool IsUtf32(const std::uint8_t* bytes, std::size_t length, bool complete, bool littleEndian) {
    if (length < 8 || (length % 4 != 0 && complete)) {
        return false;
    }
    for (std::size_t i = 0; i + 4 <= length; i += 4) {
        const std::uint8_t* p = bytes + i;
        const std::uint32_t c =
            littleEndian ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24
                         : static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        const bool byteOrderMark = i == 0 && c == 0xFEFF;
        if (!byteOrderMark &&
            (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || IsForbiddenControl(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool LooksLikeText(const std::uint8_t* bytes, std::size_t length, bool complete) {
    return IsValidUtf8(bytes, length, complete) || IsUtf16Text(bytes, length, complete) ||
           IsUtf32(bytes, length, complete, true) || IsUtf32(bytes, length, complete, false) ||
           IsWindows1252Text(bytes, length);
}

} // namespace zweifisch
