#pragma once

#include "platform/SystemError.h"

#include <string>
#include <string_view>

namespace zweifisch {

// Writes Text to standard output in full, past interruptions. A failure
// (a full disk, a closed pipe) throws TCliFailure saying why.
void WriteStandardOutput(std::string_view text);

// "die Standardausgabe kann nicht geschrieben werden: REASON"
std::string StandardOutputFailure(const TSystemReason& error);

} // namespace zweifisch
