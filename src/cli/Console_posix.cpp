#include "cli/Console.h"

#include <unistd.h>

namespace zweifisch {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void UseBinaryStandardStreams() {}

bool IsTerminal(int descriptor) {
    return ::isatty(descriptor) != 0;
}

TConsoleWrite WriteToConsole(int /*descriptor*/, std::string_view /*text*/) {
    // Terminals here take UTF-8 as it is.
    return TConsoleWrite::cwNoConsole;
}

} // namespace zweifisch
