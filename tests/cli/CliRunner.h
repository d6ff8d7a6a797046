#pragma once

#include "support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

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

inline std::string CliPath() {
    return std::string(ZWEIFISCH_BINARY_DIR) + "/src/zweifisch-cli";
}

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
