#pragma once

#include <string>
#include <vector>

namespace zweifisch {

// Windows only: the console pieces that can be checked without a person at
// a console.

// Splits a command line (UTF-16, as GetCommandLineW gives it) by the
// system's rules (CommandLineToArgvW) and returns the arguments after the
// program's name in UTF-8.
std::vector<std::string> ArgumentsFromCommandLine(const wchar_t* commandLine);

// The console input mode for a password: no echo, whole lines, Ctrl+C
// handled by the system; everything else as in Mode.
unsigned long EchoOffConsoleMode(unsigned long mode);

// The exit status for a console event that ends the tool: what a shell on
// Linux reports for the matching signal (128 + its number), so that scripts
// see the same on both systems. Ctrl+C is SIGINT (130), Ctrl+Break SIGQUIT
// (131), closing the console SIGHUP (129), logoff and shutdown SIGTERM (143).
int ExitStatusForConsoleEvent(unsigned long event);

} // namespace zweifisch
