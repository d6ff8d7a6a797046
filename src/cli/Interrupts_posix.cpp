/*
 * Installs EndOnSignal for interrupt, terminate, hangup and quit; it removes a pending temporary
 * output and restores echo before ending the process.
 */
#include "cli/Interrupts.h"

#include "cli/PasswordInput.h"
#include "operations/AtomicReplacement.h"

#include <csignal>

namespace zweifisch {

namespace {

extern "C" void EndOnSignal(int signal) {
    TAtomicReplacement::RemovePendingTemporaryFile();
    RestoreTerminalEcho();
    // Raising the signal again under the default action ends the process with that signal's own
    // status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void InstallInterruptHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = EndOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace zweifisch
