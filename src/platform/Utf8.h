#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zweifisch {

// What the UTF-8 decoder does with a byte that does not start a valid,
// shortest-form sequence of a Unicode scalar value.
enum class TUtf8Policy {
    // Stop there: the input is refused.
    Strict,
    // Put one U+FFFD for that byte and go on with the next.
    Lenient,
};

// The scalar value of the sequence at the start of bytes and its length, or
// a length of 0 when no valid, shortest-form sequence starts there.
struct TUtf8Sequence {
    char32_t Code = 0;
    std::size_t Length = 0;
};
TUtf8Sequence Utf8SequenceAt(std::span<const std::uint8_t> bytes);

// Appends the UTF-16 form of bytes to text. Returns false when a Strict
// decoding meets an invalid sequence; text then holds what came before it.
// No more than one UTF-16 unit per byte is appended, so a text reserved for
// that much never moves while it is filled (which matters for secrets).
bool AppendUtf8AsUtf16(std::span<const std::uint8_t> bytes, std::u16string& text,
                       TUtf8Policy policy);

} // namespace zweifisch
