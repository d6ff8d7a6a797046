#include "cli/Interrupts.h"

#include "cli/PasswordInput.h"
#include "cli/WindowsConsole.h"

#include <windows.h>

namespace zweifisch {

namespace {

// Linux's signal numbers, for the exit status.
constexpr int SignalHangUp = 1;
constexpr int SignalInterrupt = 2;
constexpr int SignalQuit = 3;
constexpr int SignalTerminate = 15;

// Runs on a thread of its own that the system starts for the event. The
// output still being written is in delete-on-close state: ending the process
// closes it and the system removes it, as a signal's end does on Linux.
BOOL WINAPI EndOnConsoleEvent(DWORD event) {
    RestoreTerminalEcho();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ExitStatusForConsoleEvent(event)));
    return TRUE;
}

} // namespace

int ExitStatusForConsoleEvent(unsigned long event) {
    switch (event) {
    case CTRL_C_EVENT:
        return 128 + SignalInterrupt;
    case CTRL_BREAK_EVENT:
        return 128 + SignalQuit;
    case CTRL_CLOSE_EVENT:
        return 128 + SignalHangUp;
    default:
        return 128 + SignalTerminate;
    }
}

void InstallInterruptHandlers() {
    SetConsoleCtrlHandler(EndOnConsoleEvent, TRUE);
}

} // namespace zweifisch
