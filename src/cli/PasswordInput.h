#pragma once

#include <string>
#include <string_view>

namespace zweifisch {

// Where the password comes from: a file or the terminal, never the command
// line. The results are secrets: they are written into the caller's text so
// that no stray copy is left behind, and the caller wipes it when done.

// The password in a UTF-8 file, without one leading byte-order mark and
// without one trailing "\n" or "\r\n".
// Throws TCliFailure when the file cannot be read or is not UTF-8.
void ReadPasswordFile(const std::string& fileName, std::u16string& password);

// Strict UTF-8 to UTF-16: overlong forms, surrogates and code points above
// U+10FFFF are refused with CliFailure.
void DecodePasswordUtf8(std::string_view bytes, std::u16string& text);

// Removes one trailing "\n" or "\r\n".
void StripOneLineEnd(std::string& text);

// Asks for the password on the terminal (standard input) without echo; with
// Confirm it asks a second time and refuses a mismatch with CliFailure.
void PromptPassword(bool confirm, std::u16string& password);

// Shows the prompt on the terminal (or console) with echo off and reads one
// line as the password. System-specific; PromptPassword builds on it.
void AskPasswordOnce(const char* prompt, std::u16string& password);

// Brings back the terminal's echo if a prompt had switched it off.
// Async-signal-safe, for the handlers that end the process, and safe to call
// from another thread (Windows runs its console handler on one).
void RestoreTerminalEcho() noexcept;

} // namespace zweifisch
