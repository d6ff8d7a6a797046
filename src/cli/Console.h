#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zweifisch {

// The tool's standard streams and console. Text is UTF-8 inside the tool; a
// Windows console shows it through its own UTF-16 interface, everything else
// gets the UTF-8 bytes.

// The arguments after the program's name, in UTF-8. On Windows they come
// from the UTF-16 command line, not from argv (which went through the ANSI
// code page and lost what it lacks).
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// Standard input and output carry bytes unchanged: no "\r\n" for "\n" and no
// end at byte 0x1A on Windows; nothing to do elsewhere.
void UseBinaryStandardStreams();

// True when the descriptor is an interactive terminal: a console on Windows
// (the device NUL is none), a tty elsewhere.
bool IsTerminal(int descriptor);

enum class TConsoleWrite { cwNoConsole, cwShown, cwFailed };

// Shows UTF-8 text on a Windows console as its characters. cwNoConsole, with
// nothing written, when the descriptor is no such console: the caller then
// writes the bytes themselves.
TConsoleWrite WriteToConsole(int descriptor, std::string_view text);

// Writes UTF-8 text to standard error as it is, or to a console as its
// characters. Best effort: a message that cannot be shown is dropped.
void WriteStandardError(std::string_view text);

} // namespace zweifisch
