#include "cli/Console.h"

#include "platform/PosixFiles.h"

namespace zweifisch {

namespace {

constexpr int StandardErrorDescriptor = 2;

} // namespace

void WriteStandardError(std::string_view text) {
    if (WriteToConsole(StandardErrorDescriptor, text) == TConsoleWrite::cwNoConsole) {
        // Nobody is left to tell when the report itself cannot be written.
        static_cast<void>(WriteFully(StandardErrorDescriptor, text.data(), text.size()));
    }
}

} // namespace zweifisch
