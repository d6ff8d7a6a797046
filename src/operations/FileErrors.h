#pragma once

#include "platform/SystemError.h"

#include <string>

namespace zweifisch {

// The files of one operation: the source as the user typed it and as it was
// handed to the system, and the target as the user typed it.
struct TOperationFiles {
    std::u16string Source;
    std::string SourcePath;
    std::u16string Target;
};

// The German message for a system error met during the operation on Files.
// It names the user's files as typed, never the output's hidden name:
// reading the source, making the output in the target's folder, writing it
// (a full disk, a file too large), and putting it in place.
std::u16string FileErrorText(const TSystemError& error, const TOperationFiles& files);

} // namespace zweifisch
