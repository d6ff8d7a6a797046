/*
 * Runs the command-line tool on a pseudo-terminal made by forkpty. It reads everything the tool
 * writes and types one answer line whenever a new password prompt shows. Encryption must ask twice
 * and never show the typed answer, and decryption must ask only once. Two different answers must
 * end with status 1 and no output file. The tests skip for the Windows build of the program and
 * where no pseudo-terminal can be opened.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zweifisch {

namespace {

// A container or chroot without /dev/pts has no pseudo-terminals to offer.
bool PseudoTerminalsAvailable() {
    // Opens, grants and unlocks a master and then closes it. The result is true only if all three
    // steps work.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        return false;
    }
    const bool usable = ::grantpt(master) == 0 && ::unlockpt(master) == 0;
    ::close(master);
    return usable;
}

// Runs the tool on a pseudo terminal and answers each prompt with a line, as
// a person at the keyboard would.
struct TerminalRun {
    int Status = -1;
    std::string Screen;
};

TerminalRun RunOnTerminal(const ScratchFolder& folder, std::vector<std::string> arguments,
                          const std::vector<std::string>& answers) {
    TerminalRun run;
    int terminal = -1;
    // The child gets the terminal as its controlling terminal and standard streams; the parent
    // receives the master descriptor in terminal.
    pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // If chdir or execv fails, the child exits with 127, which the parent then reports as the
        // run's status.
        if (::chdir(folder.Path().c_str()) != 0) {
            ::_exit(127);
        }
        std::string path = CliPath();
        // argv[0] is the tool's path. The pointers refer to path and the by-value arguments, which
        // stay alive until execv.
        std::vector<char*> argv{path.data()};
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    std::size_t answered = 0;
    std::size_t seenPrompts = 0;
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count <= 0) {
            break; // the tool has ended and closed its side
        }
        run.Screen.append(buffer, static_cast<std::size_t>(count));
        // Answer each prompt once it is on the screen.
        std::size_t prompts = 0;
        // Recounts, over the whole screen, every "Passwort" that has ": " somewhere after it.
        // seenPrompts keeps the number already answered, so each new prompt gets exactly one
        // answer line.
        for (std::size_t at = run.Screen.find("Passwort"); at != std::string::npos;
             at = run.Screen.find("Passwort", at + 1)) {
            if (run.Screen.find(": ", at) != std::string::npos) {
                ++prompts;
            }
        }
        // Runs out of answers quietly, so a tool that asks more often than expected is left
        // waiting until it ends on its own.
        while (seenPrompts < prompts && answered < answers.size()) {
            std::string line = answers[answered++] + "\n";
            ::write(terminal, line.data(), line.size());
            ++seenPrompts;
        }
    }
    ::close(terminal);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // A child ended by a signal reports -1, so it never matches an exit status.
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(PromptTest, AsksTwiceWithoutEchoAndDecryptsWithOnePrompt) {
    SKIP_FOR_WINDOWS_PROGRAM("pseudo-terminals");
    if (!PseudoTerminalsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    ScratchFolder folder;
    WriteFile(folder / "plain", "Hallo Welt");
    TerminalRun encrypt =
        RunOnTerminal(folder, {"encrypt", "plain", "enc"}, {"Fisch-Geheim", "Fisch-Geheim"});
    EXPECT_EQ(encrypt.Status, 0) << encrypt.Screen;
    EXPECT_NE(encrypt.Screen.find("Passwort: "), std::string::npos) << encrypt.Screen;
    EXPECT_NE(encrypt.Screen.find("Passwort wiederholen: "), std::string::npos) << encrypt.Screen;
    // Echo is off while typing, so the answer must never reach the screen.
    EXPECT_EQ(encrypt.Screen.find("Fisch-Geheim"), std::string::npos) << encrypt.Screen;

    TerminalRun decrypt = RunOnTerminal(folder, {"decrypt", "enc", "back"}, {"Fisch-Geheim"});
    EXPECT_EQ(decrypt.Status, 0) << decrypt.Screen;
    EXPECT_EQ(decrypt.Screen.find("wiederholen"), std::string::npos) << decrypt.Screen;
    EXPECT_EQ(ReadFile(folder / "back"), "Hallo Welt");
}

TEST(PromptTest, MismatchedRepetitionIsRefused) {
    SKIP_FOR_WINDOWS_PROGRAM("pseudo-terminals");
    if (!PseudoTerminalsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    ScratchFolder folder;
    WriteFile(folder / "plain", "Hallo Welt");
    TerminalRun run = RunOnTerminal(folder, {"encrypt", "plain", "enc"}, {"eins", "zwei"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Screen.find("die beiden Passwörter stimmen nicht überein"), std::string::npos)
        << run.Screen;
    EXPECT_FALSE(std::filesystem::exists(folder / "enc"));
}

} // namespace

} // namespace zweifisch
