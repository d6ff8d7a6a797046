// zweifisch-cli: encrypts and decrypts files in the format of the window
// program, and makes passwords, for scripts and very large files.

#include "cli/CliDialogs.h"
#include "cli/CliFailure.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupts.h"
#include "cli/StandardOutput.h"
#include "cli/UsageText.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/ProcessHardening.h"
#include "platform/TextEncoding.h"
#include "version/Version.h"

#include <exception>
#include <new>
#include <string>

namespace zweifisch {

namespace {

// These values match the exit-status list in the help text: 1 for a failed operation and 2 for a
// wrong call.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

int Run(const TCommandLine& commandLine) {
    // Each command returns its own status; help and version succeed unless writing to standard
    // output throws.
    switch (commandLine.Command) {
    case TCliCommand::ccHelp:
        WriteStandardOutput(HelpText());
        return 0;
    case TCliCommand::ccVersion:
        WriteStandardOutput(std::string("zweifisch-cli ") + ZweifischVersion + "\n");
        return 0;
    case TCliCommand::ccEncrypt:
    case TCliCommand::ccDecrypt:
        return RunCrypt(commandLine.Command == TCliCommand::ccEncrypt ? TDirection::Encrypt
                                                                      : TDirection::Decrypt,
                        commandLine.Crypt);
    case TCliCommand::ccGenPass:
        return RunGenPass(commandLine.GenPass);
    }
    // Reached only for a command value outside the listed ones.
    return ExitUsage;
}

} // namespace

} // namespace zweifisch

int main(int argc, char* argv[]) {
    using namespace zweifisch;
    // The process setup runs before the command line is parsed, so the interrupt handlers are in
    // place before any prompt switches echo off.
    HardenProcess();
    InstallInterruptHandlers();
    UseBinaryStandardStreams();
    try {
        return Run(ParseCommandLine(ProgramArguments(argc, argv)));
    } catch (const TUsageError& error) {
        // Only usage errors get the help hint and status 2; every other catch falls through to
        // status 1.
        ReportError(std::string(error.what()) + " (Hilfe: zweifisch-cli --help)");
        return ExitUsage;
    } catch (const TCliFailure& error) {
        ReportError(error.what());
    } catch (const TUserFacingError& error) {
        ReportError(error.what());
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, from which it derives, so running out of memory gets its
        // own message.
        ReportError("zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        ReportError(ToUtf8(InternalErrorText(error.what())));
    } catch (...) {
        ReportError("unbekannter Fehler");
    }
    return ExitFailure;
}
