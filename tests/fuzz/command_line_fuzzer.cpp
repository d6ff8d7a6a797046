// The command-line parser: any arguments (split at NUL bytes) are either
// understood or refused with a usage error, never anything else.
#include "cli/CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zweifisch;
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    try {
        (void)ParseCommandLine(arguments);
    } catch (const TUsageError&) {
    }
    return 0;
}
