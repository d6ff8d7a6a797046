#pragma once

#include <string>
#include <string_view>

namespace zweifisch {

// Texts that carry names from outside (file names above all) are shown with
// the characters that would act instead of showing escaped: C0 and C1
// controls and DEL (a terminal takes ESC and the 8-bit CSI 0x9B as the start
// of a command) and the bidirectional marks, embeddings, overrides and
// isolates (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), which
// reorder what follows them. They become "\n", "\r", "\t", "\x1b" for C0 and
// DEL, and "\u009b", "\u202e" for the others.

// True for a character that is shown escaped.
bool IsHiddenCharacter(char32_t code);

// For a terminal: UTF-8 bytes with the hidden characters escaped, and each
// byte that starts no valid UTF-8 sequence as "\x9b".
std::string VisibleUtf8(std::string_view bytes);

// For the window: the hidden characters escaped, and a lone surrogate as
// "\ud800". With KeepLineBreaks, "\r" and "\n" stay (a message's own lines).
std::u16string VisibleText(std::u16string_view text, bool keepLineBreaks = false);

} // namespace zweifisch
