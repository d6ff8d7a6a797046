#pragma once

#include "algorithms/Direction.h"
#include "cli/CommandLine.h"

// The commands; each returns the exit status or throws (CliFailure,
// UsageError, Exception), which main() turns into one line and a status.
int RunCrypt(TDirection direction, const TCryptOptions& options);
int RunGenPass(const TGenPassOptions& options);
