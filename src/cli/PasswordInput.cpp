#include "cli/PasswordInput.h"

#include "cli/CliFailure.h"
#include "operations/OperationTexts.h"
#include "platform/TextEncoding.h"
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
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// One line from standard input, read byte by byte so that nothing after the
// line is taken away from later readers.
void ReadLine(std::string& line) {
    line.clear();
    for (;;) {
        char byte = 0;
        ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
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
    auto fail = [&text] {
        Wipe(text);
        throw CliFailure("Passwort ist kein gültiges UTF-8");
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        char32_t minimum = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1, code = lead & 0x1F, minimum = 0x80;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2, code = lead & 0x0F, minimum = 0x800;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3, code = lead & 0x07, minimum = 0x10000;
            } else {
                fail();
            }
        }
        if (i + extra >= bytes.size() && extra > 0) {
            fail();
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                fail();
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail();
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        i += 1 + extra;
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
    std::size_t filled = 0;
    while (filled < content.size()) {
        ssize_t count = ::read(file, content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            int error = errno;
            ::close(file);
            throw CliFailure("Passwortdatei " + fileName +
                             " nicht lesbar: " + std::strerror(error));
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    ::close(file);
    if (filled > MaxPasswordBytes) {
        throw CliFailure("Passwortdatei " + fileName + " ist zu groß für ein Passwort");
    }
    content.resize(filled);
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
