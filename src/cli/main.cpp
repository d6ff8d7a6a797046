// zweifisch-cli: encrypts and decrypts files in the format of the window
// program, and makes passwords, for scripts and very large files.

#include "cli/CliDialogs.h"
#include "cli/CliFailure.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PasswordInput.h"
#include "cli/StandardOutput.h"
#include "cli/UsageText.h"
#include "operations/AtomicReplacement.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/ProcessHardening.h"
#include "platform/TextEncoding.h"
#include "version/Version.h"

#include <csignal>
#include <exception>
#include <new>
#include <string>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// A signal that ends the tool mid-run must not leave a half-written
// temporary file or a terminal without echo behind.
extern "C" void EndOnSignal(int signal) {
    AtomicReplacement::RemovePendingTemporaryFile();
    RestoreTerminalEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallSignalHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = EndOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int Run(const TCommandLine& commandLine) {
    switch (commandLine.Command) {
    case TCliCommand::ccHelp:
        WriteStandardOutput(HelpText());
        return 0;
    case TCliCommand::ccVersion:
        WriteStandardOutput(std::string("zweifisch-cli ") + ZweifischVersion + "\n");
        return 0;
    case TCliCommand::ccEncrypt:
    case TCliCommand::ccDecrypt:
        return RunCrypt(commandLine.Command == TCliCommand::ccEncrypt, commandLine.Crypt);
    case TCliCommand::ccGenPass:
        return RunGenPass(commandLine.GenPass);
    }
    return ExitUsage;
}

} // namespace

int main(int argc, char* argv[]) {
    HardenProcess();
    InstallSignalHandlers();
    try {
        return Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const UsageError& error) {
        ReportError(std::string(error.what()) + " (Hilfe: zweifisch-cli --help)");
        return ExitUsage;
    } catch (const CliFailure& error) {
        ReportError(error.what());
    } catch (const UserFacingError& error) {
        ReportError(error.what());
    } catch (const std::bad_alloc&) {
        ReportError("zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        ReportError(ToUtf8(InternalErrorText(error.what())));
    } catch (...) {
        ReportError("unbekannter Fehler");
    }
    return ExitFailure;
}
