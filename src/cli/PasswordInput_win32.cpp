#include "cli/PasswordInput.h"

#include "cli/CliFailure.h"
#include "cli/Console.h"
#include "cli/PasswordLine.h"
#include "cli/WindowsConsole.h"
#include "operations/OperationTexts.h"
#include "platform/ScopeExit.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"

#include <atomic>
#include <windows.h>

namespace zweifisch {

namespace {

// The console mode to restore, kept where the console handler (on a thread
// of its own) finds it.
std::atomic<HANDLE> gConsoleInput{nullptr};
std::atomic<DWORD> gSavedMode{0};
std::atomic<bool> gEchoIsOff{false};

std::string LastErrorText() {
    return ToUtf8(SystemErrorText(LastSystemReason()));
}

// Switches the echo of typed characters off; RestoreTerminalEcho switches
// it on again.
void SwitchEchoOff() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) {
        throw TCliFailure("Konsole nicht nutzbar: " + LastErrorText());
    }
    gConsoleInput = input;
    gSavedMode = mode;
    gEchoIsOff = true;
    if (SetConsoleMode(input, EchoOffConsoleMode(mode)) == 0) {
        RestoreTerminalEcho();
        throw TCliFailure("Konsole nicht nutzbar: " + LastErrorText());
    }
}

std::size_t ReadConsoleUnits(char16_t* buffer, std::size_t capacity) {
    DWORD count = 0;
    if (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(capacity), &count,
                     nullptr) == 0) {
        throw TCliFailure("Passwort nicht lesbar: " + LastErrorText());
    }
    return count;
}

} // namespace

unsigned long EchoOffConsoleMode(unsigned long mode) {
    return (mode & ~static_cast<unsigned long>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
           ENABLE_PROCESSED_INPUT;
}

void AskPasswordOnce(const char* prompt, std::u16string& password) {
    {
        // Echo goes off before the prompt shows, so that nothing typed in
        // answer to it can appear on the screen.
        SwitchEchoOff();
        const TScopeExit echoOn([] { RestoreTerminalEcho(); });
        WriteStandardError(prompt);
        ReadPasswordLine(ReadConsoleUnits, password);
    }
    // The Enter key was not echoed either.
    WriteStandardError("\n");
}

void RestoreTerminalEcho() noexcept {
    if (gEchoIsOff.exchange(false)) {
        SetConsoleMode(gConsoleInput.load(), gSavedMode.load());
    }
}

} // namespace zweifisch
