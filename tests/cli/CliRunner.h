#pragma once

#include "support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zweifisch {

// Runs the built zweifisch-cli through the shell inside a scratch folder and
// collects its exit status, standard output and standard error.
struct CliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The tool under test: the one built here, or the program that
// ZWEIFISCH_CLI names (the Windows build's zweifisch-cli.exe behind a wine
// wrapper, see scripts/test-windows.sh).
inline std::string CliPath() {
    const char* other = std::getenv("ZWEIFISCH_CLI");
    return other != nullptr && *other != '\0'
               ? std::string(other)
               : std::string(ZWEIFISCH_BINARY_DIR) + "/src/zweifisch-cli";
}

// True when the tool under test is a Windows program run through wine.
inline bool CliIsWindowsProgram() {
    const char* system = std::getenv("ZWEIFISCH_CLI_SYSTEM");
    return system != nullptr && std::string(system) == "windows";
}

// Skips a test whose premise only a POSIX system has (mode bits, umask,
// symbolic links, FIFOs, signals, RLIMIT_FSIZE, other users, pseudo-terminals,
// the code page following LC_ALL) when the tool under test is the Windows one.
#define SKIP_FOR_WINDOWS_PROGRAM(reason)                                                           \
    if (CliIsWindowsProgram())                                                                     \
    GTEST_SKIP() << "POSIX only: " << (reason)

// Runs a shell line (pipes allowed) in the folder; "$CLI" names the tool.
// Standard output and error of the whole line are collected.
inline CliResult RunShell(const ScratchFolder& folder, const std::string& line) {
    const std::string out = folder / ".stdout";
    const std::string err = folder / ".stderr";
    std::string command = "cd " + ShellQuote(folder.Path()) + " && CLI=" + ShellQuote(CliPath()) +
                          " && { " + line + " ; } > " + ShellQuote(out) + " 2> " + ShellQuote(err);
    CliResult result;
    int raw = std::system(command.c_str());
    result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.Out = ReadFile(out);
    result.Err = ReadFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

// Runs the tool with the arguments, each quoted; standard input comes from
// the named file, or from /dev/null.
inline CliResult RunCli(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                        const std::string& stdinFile = "") {
    std::string line = "\"$CLI\"";
    for (const std::string& argument : arguments) {
        line += " " + ShellQuote(argument);
    }
    line += " < " + (stdinFile.empty() ? std::string("/dev/null") : ShellQuote(stdinFile));
    return RunShell(folder, line);
}

} // namespace zweifisch
