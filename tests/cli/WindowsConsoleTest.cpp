// The Windows console pieces that need no person at a console: the UTF-16
// command line, the echo-off mode, the exit status of console events, and
// what counts as a terminal.

#include "cli/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/WindowsConsole.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace zweifisch {

namespace {

#ifdef _WIN32

// Reinterprets the UTF-8 bytes of a u8string as std::string, for comparison with the converter's
// output.
std::string Utf8(const std::u8string& text) {
    return {text.begin(), text.end()};
}

TEST(WindowsConsole, ArgumentsComeFromTheUtf16CommandLineAsUtf8) {
    const std::vector<std::string> expected = {
        "encrypt",
        Utf8(u8"Grüße € – Straße.txt"),
        Utf8(u8"C:\\Temp\\Ärger 😀.enc"),
        "say \"hi\"",
        "a\\\\b",
        "",
    };
    // The program path is dropped. Quotes group words that contain spaces, \" inside quotes gives
    // a quote, and backslashes not before a quote stay as they are (a\\b keeps both). "" gives an
    // empty argument.
    EXPECT_EQ(ArgumentsFromCommandLine(LR"("C:\Program Files\zweifisch-cli.exe" encrypt )"
                                       L"\"Gr\u00fc\u00dfe \u20ac \u2013 Stra\u00dfe.txt\" "
                                       L"\"C:\\Temp\\\u00c4rger \U0001F600.enc\" "
                                       LR"("say \"hi\"" a\\b "")"),
              expected);
    // A command line holding only the program name gives no arguments at all.
    EXPECT_EQ(ArgumentsFromCommandLine(L"zweifisch-cli.exe"), std::vector<std::string>{});
}

TEST(WindowsConsole, MainGetsTheProcessCommandLine) {
    char* argv[] = {nullptr};
    // argv holds only a null entry, so matching arguments can come only from the process's own
    // UTF-16 command line.
    EXPECT_EQ(ProgramArguments(0, argv), ArgumentsFromCommandLine(GetCommandLineW()));
}

TEST(WindowsConsole, PasswordModeHasNoEchoAndReadsWholeLines) {
    // The usual interactive console input mode, with echo on.
    const unsigned long usual = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
    const unsigned long quiet = EchoOffConsoleMode(usual);
    EXPECT_EQ(quiet & ENABLE_ECHO_INPUT, 0U);
    EXPECT_EQ(quiet, usual & ~static_cast<unsigned long>(ENABLE_ECHO_INPUT));
    // A console left in raw mode by another program still gives lines, and
    // Ctrl+C still reaches the handler.
    EXPECT_EQ(EchoOffConsoleMode(ENABLE_ECHO_INPUT | ENABLE_WINDOW_INPUT),
              static_cast<unsigned long>(ENABLE_WINDOW_INPUT | ENABLE_LINE_INPUT |
                                         ENABLE_PROCESSED_INPUT));
}

TEST(WindowsConsole, ConsoleEventsEndWithTheStatusOfTheMatchingSignal) {
    // Each status is 128 plus the signal number: interrupt 2 gives 130, quit 3 gives 131, hangup 1
    // gives 129, and terminate 15 gives 143 for both logoff and shutdown.
    EXPECT_EQ(ExitStatusForConsoleEvent(CTRL_C_EVENT), 130);
    EXPECT_EQ(ExitStatusForConsoleEvent(CTRL_BREAK_EVENT), 131);
    EXPECT_EQ(ExitStatusForConsoleEvent(CTRL_CLOSE_EVENT), 129);
    EXPECT_EQ(ExitStatusForConsoleEvent(CTRL_LOGOFF_EVENT), 143);
    EXPECT_EQ(ExitStatusForConsoleEvent(CTRL_SHUTDOWN_EVENT), 143);
}

TEST(WindowsConsole, NulFilesAndPipesAreNoTerminal) {
    const int nul = ::_open("NUL", _O_WRONLY | _O_BINARY);
    ASSERT_GE(nul, 0);
    EXPECT_FALSE(IsTerminal(nul));
    // A write to NUL reports that no console is there, rather than writing anything.
    EXPECT_EQ(WriteToConsole(nul, "x"), TConsoleWrite::cwNoConsole);
    ::_close(nul);
    int pipe[2] = {-1, -1};
    ASSERT_EQ(::_pipe(pipe, 256, _O_BINARY), 0);
    EXPECT_FALSE(IsTerminal(pipe[0]));
    EXPECT_FALSE(IsTerminal(pipe[1]));
    ::_close(pipe[0]);
    ::_close(pipe[1]);
    // An invalid descriptor is not a terminal either.
    EXPECT_FALSE(IsTerminal(-1));
}

#else

// Other systems record this test as skipped instead of dropping it.
TEST(WindowsConsole, ArgumentsComeFromTheUtf16CommandLineAsUtf8) {
    GTEST_SKIP() << "the UTF-16 command line and the console exist only on Windows";
}

#endif

} // namespace

} // namespace zweifisch
