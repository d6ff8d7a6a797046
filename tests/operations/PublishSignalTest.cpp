#include "operations/AtomicReplacement.h"

#include "platform/PrivateFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zweifisch {
namespace {

// The child's end of the pipe that tells the test the child has reached a
// naming step, and what the child does then.
int gReachedPipe = -1;
TPrivateFile::TNamingStep gStopAt = TPrivateFile::TNamingStep::nsNamed;
bool gKillAtStop = false;

extern "C" void EndOnTerm(int signal) {
    TAtomicReplacement::RemovePendingTemporaryFile();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void AtStep(TPrivateFile::TNamingStep step) {
    if (step != gStopAt) {
        return;
    }
    if (gKillAtStop) {
        std::raise(SIGKILL);
    }
    const char reached = 1;
    (void)!::write(gReachedPipe, &reached, 1);
    // Long enough for the test's SIGTERM to arrive while the step lasts.
    const struct timespec pause { 0, 300000000 };
    ::nanosleep(&pause, nullptr);
}

struct TChildRun {
    bool Unnamed;
    bool MayReplace;
    TPrivateFile::TNamingStep StopAt;
    bool KillAtStop;
};

// Runs an output of "new" for Target in a child process that stops at a
// naming step; there the test sends SIGTERM, or the child kills itself.
// Returns the child's wait status.
int RunChild(const std::string& target, const TChildRun& run) {
    int reached[2];
    if (::pipe(reached) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reached[0]);
        gReachedPipe = reached[1];
        gStopAt = run.StopAt;
        gKillAtStop = run.KillAtStop;
        std::signal(SIGTERM, EndOnTerm);
        TPrivateFile::SetUnnamedAllowed(run.Unnamed);
        TPrivateFile::SetNamingHook(AtStep);
        TAtomicReplacement output(target, run.MayReplace, 0644);
        (void)!::write(output.Descriptor(), "new", 3);
        output.Commit();
        std::_Exit(0);
    }
    ::close(reached[1]);
    char byte = 0;
    if (!run.KillAtStop && ::read(reached[0], &byte, 1) == 1) {
        ::kill(child, SIGTERM);
    }
    ::close(reached[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// A SIGTERM that arrives once the output has a name of its own is held back
// until the name is final: the run then ends by the signal, with the output
// in place under its final name and no other name left.
TEST(PublishSignalTest, TerminationWhileNamingLeavesNoStrayName) {
    using Step = TPrivateFile::TNamingStep;
    struct Case {
        const char* Name;
        TChildRun Run;
        bool TargetExists;
    };
    const std::vector<Case> cases = {
        {"unnamed output replacing", {true, true, Step::nsNamed, false}, true},
        {"hidden output replacing", {false, true, Step::nsNamed, false}, true},
        {"hidden output, new name", {false, false, Step::nsNamed, false}, false},
        {"unnamed output, new name", {true, false, Step::nsNamed, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        const std::string target = folder / "out.txt";
        if (c.TargetExists) {
            WriteFile(target, "old");
        }
        const int status = RunChild(target, c.Run);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"out.txt"});
        EXPECT_EQ(ReadFile(target), "new");
    }
}

// A run killed the moment its output has the final name leaves the replaced
// file with the bits it had: they were on the output before it got a name.
TEST(PublishSignalTest, KilledRightAfterPublishingKeepsTheModeOfTheReplacedFile) {
    using Step = TPrivateFile::TNamingStep;
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed output" : "hidden output");
        ScratchFolder folder;
        const std::string target = folder / "out.txt";
        WriteFile(target, "old");
        ::chmod(target.c_str(), 0640);
        const int status = RunChild(target, {unnamed, true, Step::nsPublished, true});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(ReadFile(target), "new");
        EXPECT_EQ(ModeOf(target), 0640U);
    }
}

} // namespace zweifisch
#endif
