#pragma once

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// Whether bytes read as text in one of the encodings text files come in:
// - valid UTF-8 (plain ASCII included);
// - UTF-16 after a byte-order mark, with paired surrogates and no control
//   characters other than TAB, LF, FF and CR; without the mark from 1 KiB on;
//   UTF-32 likewise, with or without the mark;
// - Windows-1252 without control bytes other than TAB, LF, FF and CR, but for
//   at most one stray one in every 256 bytes.
// When complete is false the bytes are only the head of a longer text, so a
// character cut off at the end is taken as whole.
bool LooksLikeText(const std::uint8_t* bytes, std::size_t length, bool complete);

} // namespace zweifisch
