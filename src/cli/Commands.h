#pragma once

#include "algorithms/Direction.h"
#include "cli/CommandLine.h"

namespace zweifisch {

// The commands; each returns the exit status or throws (TCliFailure,
// TUsageError, Exception), which main() turns into one line and a status.
int RunCrypt(TDirection direction, const TCryptOptions& options);
int RunGenPass(const TGenPassOptions& options);

} // namespace zweifisch
