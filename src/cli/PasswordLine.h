#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zweifisch {

// One typed line, collected from the pieces a console read hands out (a
// Windows console gives UTF-16 in pieces of at most the buffer's size).

// The longest line taken: longer input is surely not a password.
constexpr std::size_t MaxPasswordUnits = std::size_t{64} * 1024;

// Fills the buffer with up to capacity code units and returns how many; 0
// at the end of input. Throws TCliFailure when reading fails.
using TReadUnits = std::function<std::size_t(char16_t* buffer, std::size_t capacity)>;

// Reads up to and without the line's "\n" or "\r\n" into Line. The line is a
// secret: it is wiped when replaced, and every piece buffer is wiped after
// use. Throws TCliFailure "kein Passwort eingegeben" when input ends before a
// character came, or the line is the end-of-input mark Ctrl+Z, and
// "Passwort zu lang" beyond MaxPasswordUnits.
void ReadPasswordLine(const TReadUnits& read, std::u16string& line);

} // namespace zweifisch
