/*
 * Writes to standard output through the console when there is one, else with write calls until
 * every byte is out, and turns any failure into a TCliFailure.
 */
#include "cli/StandardOutput.h"

#include "cli/CliFailure.h"
#include "cli/Console.h"
#include "operations/OperationTexts.h"
#include "platform/TextEncoding.h"

#include <cerrno>
#include <unistd.h>

namespace zweifisch {

void WriteStandardOutput(std::string_view text) {
    switch (WriteToConsole(STDOUT_FILENO, text)) {
    case TConsoleWrite::cwShown:
        return;
    case TConsoleWrite::cwFailed:
        throw TCliFailure(StandardOutputFailure(EIO));
    case TConsoleWrite::cwNoConsole:
        break;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        // An interrupted write is retried.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as EIO, so the loop cannot spin forever.
        if (written <= 0) {
            throw TCliFailure(StandardOutputFailure(written < 0 ? errno : EIO));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string StandardOutputFailure(const TSystemReason& error) {
    return ToUtf8(StandardOutputUnwritableText(error));
}

} // namespace zweifisch
