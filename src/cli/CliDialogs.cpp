/*
 * Answers the file operations' questions from the command-line flags given at construction, and
 * writes each refusal or error as one escaped line on standard error through ReportError.
 * Everything that passes through Report sets the flag behind HasReported.
 */
#include "cli/CliDialogs.h"

#include "platform/TextEncoding.h"
#include "platform/VisibleText.h"

#include "cli/Console.h"

namespace zweifisch {

// A report is one line, and names in it must not steer the terminal.
std::string EscapeControls(const std::string& text) {
    return VisibleUtf8(text);
}
// The whole message is escaped, so a file name placed in it by OutputExistsMessage or
// ImplausibleContentMessage cannot add a second line or move the cursor.
void ReportError(const std::string& message) {
    WriteStandardError("zweifisch-cli: " + EscapeControls(message) + "\n");
}

std::string OutputExistsMessage(const std::string& outputName) {
    return "Datei " + outputName + " ist bereits vorhanden (--force ersetzt sie)";
}

std::string ImplausibleContentMessage(const std::string& extension) {
    return "der entschlüsselte Inhalt passt nicht zu " + extension +
           " – Kennwort falsch? Mit --no-check wird trotzdem entschlüsselt.";
}

std::string LossyPasswordMessage() {
    return "das Passwort enthält Zeichen, die in der Codepage " + TEncoding::ANSI().DisplayName() +
           " nicht darstellbar sind; sie würden wie „?“ behandelt "
           "(--allow-lossy-password verschlüsselt trotzdem)";
}

// Only refusals and errors come here; ShowInformation writes directly and leaves FReported unset.
void TCliDialogs::Report(const std::string& message) {
    ReportError(message);
    FReported = true;
}

void TCliDialogs::ShowError(const std::u16string& text) {
    Report(ToUtf8(text));
}

void TCliDialogs::ShowInformation(const std::u16string& text) {
    WriteStandardError(ToUtf8(text) + "\n");
}

bool TCliDialogs::Confirm(const std::u16string& text) {
    Report(ToUtf8(text));
    return false;
}

// With FForce the answer is "yes" and nothing is written; without it the refusal names the file
// and the answer is "no".
bool TCliDialogs::ConfirmReplace(const std::u16string& fileName) {
    if (!FForce) {
        Report(OutputExistsMessage(ToUtf8(fileName)));
    }
    return FForce;
}

bool TCliDialogs::ConfirmLossyPassword(const std::u16string& /*text*/) {
    if (!FAllowLossyPassword) {
        Report(LossyPasswordMessage());
    }
    return FAllowLossyPassword;
}

bool TCliDialogs::ConfirmImplausibleContent(const std::u16string& extension) {
    if (!FNoCheck) {
        Report(ImplausibleContentMessage(ToUtf8(extension)));
    }
    return FNoCheck;
}

} // namespace zweifisch
