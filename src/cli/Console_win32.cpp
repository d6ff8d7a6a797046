/*
 * Windows side of the console functions. Arguments are rebuilt from the UTF-16 command line and
 * converted to UTF-8, and a descriptor counts as a terminal only when its handle is a console.
 * WriteToConsole converts UTF-8 to UTF-16 and writes it in pieces through the console's wide
 * interface, wiping the UTF-16 copy afterwards.
 */
#include "cli/Console.h"
#include "cli/WindowsConsole.h"

#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>

#include <shellapi.h>

namespace zweifisch {

namespace {

HANDLE HandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for console handles, so pipes, files and NUL are not terminals.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Frees what CommandLineToArgvW allocated.
struct TLocalFree {
    void operator()(wchar_t** block) const { LocalFree(block); }
};

} // namespace

std::vector<std::string> ArgumentsFromCommandLine(const wchar_t* commandLine) {
    int count = 0;
    const std::unique_ptr<wchar_t*, TLocalFree> arguments(CommandLineToArgvW(commandLine, &count));
    std::vector<std::string> result;
    // Index 0 is the program's name; a null result from CommandLineToArgvW yields no arguments.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        const std::wstring_view argument(arguments.get()[i]);
        // wchar_t is 16 bits on Windows, so the UTF-16 text can be viewed as char16_t without
        // copying.
        result.push_back(ToUtf8(std::u16string_view(
            reinterpret_cast<const char16_t*>(argument.data()), argument.size())));
    }
    return result;
}

std::vector<std::string> ProgramArguments(int /*argc*/, char* /*argv*/[]) {
    return ArgumentsFromCommandLine(GetCommandLineW());
}

void UseBinaryStandardStreams() {
    ::_setmode(0, _O_BINARY);
    ::_setmode(1, _O_BINARY);
}

bool IsTerminal(int descriptor) {
    return IsConsole(HandleOf(descriptor));
}

TConsoleWrite WriteToConsole(int descriptor, std::string_view text) {
    const HANDLE console = HandleOf(descriptor);
    if (!IsConsole(console)) {
        return TConsoleWrite::cwNoConsole;
    }
    // The text may be a password that genpass shows.
    std::u16string wide = FromUtf8(text);
    const TWipeGuard wideGuard(wide);
    std::size_t done = 0;
    while (done < wide.size()) {
        // The console takes a limited amount per call.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        DWORD written = 0;
        // A write of zero characters counts as failure, so the loop cannot spin without making
        // progress.
        if (WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) == 0 ||
            written == 0) {
            return TConsoleWrite::cwFailed;
        }
        done += written;
    }
    return TConsoleWrite::cwShown;
}

} // namespace zweifisch
