#include "cli/PasswordInput.h"

#include "cli/CliFailure.h"
#include "operations/OperationTexts.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"
#include "platform/Utf8.h"
#include "platform/Wipe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longer files are surely not password files.
constexpr std::size_t MaxPasswordBytes = std::size_t{64} * 1024;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The terminal settings to restore, kept where a signal handler finds them.
struct termios gSavedTerminal {};
volatile std::sig_atomic_t gEchoIsOff = 0;

class TEchoOff {
public:
    TEchoOff() {
        if (::tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) {
            throw CliFailure(std::string("Terminal nicht nutzbar: ") + std::strerror(errno));
        }
        struct termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        gEchoIsOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~TEchoOff() { RestoreTerminalEcho(); }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;
};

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
            throw CliFailure(std::string("Passwort nicht lesbar: ") + std::strerror(errno));
        }
        if (count == 0) {
            if (line.empty()) {
                throw CliFailure("kein Passwort eingegeben");
            }
            return;
        }
        if (byte == '\n') {
            line += byte;
            StripOneLineEnd(line);
            return;
        }
        if (line.size() >= MaxPasswordBytes) {
            throw CliFailure("Passwort zu lang");
        }
        line += byte;
    }
}

void AskOnce(const char* prompt, std::u16string& password) {
    std::string line;
    line.reserve(MaxPasswordBytes + 1);
    TWipeGuard lineGuard(line);
    {
        // Echo goes off before the prompt shows, so that nothing typed in
        // answer to it can appear on the screen.
        TEchoOff echoOff;
        WriteToTerminal(prompt);
        ReadLine(line);
    }
    DecodePasswordUtf8(line, password);
}

} // namespace

void StripOneLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
}

void DecodePasswordUtf8(std::string_view bytes, std::u16string& text) {
    Wipe(text);
    text.clear();
    text.reserve(bytes.size());
    const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
    if (!AppendUtf8AsUtf16(raw, text, TUtf8Policy::Strict)) {
        Wipe(text);
        throw CliFailure("Passwort ist kein gültiges UTF-8");
    }
}

void ReadPasswordFile(const std::string& fileName, std::u16string& password) {
    int file = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        throw CliFailure("Passwortdatei " + fileName +
                         " nicht lesbar: " + ToUtf8(SystemErrorText(errno)));
    }
    std::string content(MaxPasswordBytes + 1, '\0');
    TWipeGuard contentGuard(content);
    const std::int64_t got = ReadFully(file, content.data(), content.size());
    const int error = errno;
    ::close(file);
    if (got < 0) {
        throw CliFailure("Passwortdatei " + fileName + " nicht lesbar: " + std::strerror(error));
    }
    const auto filled = static_cast<std::size_t>(got);
    if (filled > MaxPasswordBytes) {
        throw CliFailure("Passwortdatei " + fileName + " ist zu groß für ein Passwort");
    }
    content.resize(filled);
    // Editors on some systems start a UTF-8 file with a byte-order mark; it
    // is no part of the password.
    if (content.rfind(ByteOrderMark, 0) == 0) {
        content.erase(0, ByteOrderMark.size());
    }
    StripOneLineEnd(content);
    DecodePasswordUtf8(content, password);
}

void PromptPassword(bool confirm, std::u16string& password) {
    AskOnce("Passwort: ", password);
    if (!confirm) {
        return;
    }
    std::u16string again;
    TWipeGuard againGuard(again);
    AskOnce("Passwort wiederholen: ", again);
    if (password != again) {
        throw CliFailure("die beiden Passwörter stimmen nicht überein");
    }
}

void RestoreTerminalEcho() noexcept {
    if (gEchoIsOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
        gEchoIsOff = 0;
    }
}
