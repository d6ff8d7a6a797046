#include "cli/PasswordInput.h"

#include "cli/CliFailure.h"
#include "operations/OperationTexts.h"
#include "platform/PosixFiles.h"
#include "platform/ScopeExit.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace zweifisch {

namespace {

// Longer lines are surely not passwords.
constexpr std::size_t MaxPasswordBytes = std::size_t{64} * 1024;

// The terminal settings to restore, kept where a signal handler finds them.
struct termios gSavedTerminal {};
volatile std::sig_atomic_t gEchoIsOff = 0;

// Switches the echo of typed characters off; RestoreTerminalEcho switches
// it on again.
void SwitchEchoOff() {
    if (::tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) {
        throw TCliFailure("Terminal nicht nutzbar: " + ToUtf8(SystemErrorText(LastSystemReason())));
    }
    struct termios quiet = gSavedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    gEchoIsOff = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
}

void WriteToTerminal(const char* text) {
    // A prompt that cannot be shown is no reason to stop: the answer is read anyway.
    static_cast<void>(WriteFully(STDERR_FILENO, text, std::strlen(text)));
}

// One line from standard input, read byte by byte so that nothing after the
// line is taken away from later readers.
void ReadLine(std::string& line) {
    line.clear();
    for (;;) {
        char byte = 0;
        const std::int64_t count = ReadSome(STDIN_FILENO, &byte, 1);
        if (count < 0) {
            throw TCliFailure("Passwort nicht lesbar: " +
                              ToUtf8(SystemErrorText(LastSystemReason())));
        }
        if (count == 0) {
            if (line.empty()) {
                throw TCliFailure("kein Passwort eingegeben");
            }
            return;
        }
        if (byte == '\n') {
            line += byte;
            StripOneLineEnd(line);
            return;
        }
        if (line.size() >= MaxPasswordBytes) {
            throw TCliFailure("Passwort zu lang");
        }
        line += byte;
    }
}

} // namespace

void AskPasswordOnce(const char* prompt, std::u16string& password) {
    std::string line;
    line.reserve(MaxPasswordBytes + 1);
    TWipeGuard lineGuard(line);
    {
        // Echo goes off before the prompt shows, so that nothing typed in
        // answer to it can appear on the screen.
        SwitchEchoOff();
        const TScopeExit echoOn([] { RestoreTerminalEcho(); });
        WriteToTerminal(prompt);
        ReadLine(line);
    }
    DecodePasswordUtf8(line, password);
}

void RestoreTerminalEcho() noexcept {
    if (gEchoIsOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
        gEchoIsOff = 0;
    }
}

} // namespace zweifisch
