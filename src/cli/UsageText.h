#pragma once

#include <string>

namespace zweifisch {

// The text that --help prints, without the code page in use.
extern const char* const UsageText;

// The text that --help prints: UsageText with the code page that the current
// locale selects for long passwords.
std::string HelpText();

} // namespace zweifisch
