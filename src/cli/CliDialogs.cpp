#include "cli/CliDialogs.h"

#include "platform/TextEncoding.h"
#include "platform/VisibleText.h"

#include "cli/Console.h"

// A report is one line, and names in it must not steer the terminal.
std::string EscapeControls(const std::string& text) {
    return VisibleUtf8(text);
}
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

bool CliDialogs::ConfirmLossyPassword(const std::u16string& /*text*/) {
    if (FAllowLossyPassword) {
        return true;
    }
    ReportError(LossyPasswordMessage());
    FReported = true;
    return false;
}

void CliDialogs::ShowError(const std::u16string& text) {
    ReportError(ToUtf8(text));
    FReported = true;
}

bool CliDialogs::Confirm(const std::u16string& /*text*/) {
    if (FForce) {
        return true;
    }
    ReportError(OutputExistsMessage(FOutputName));
    FReported = true;
    return false;
}

bool CliDialogs::ConfirmImplausibleContent(const std::u16string& extension) {
    if (FNoCheck) {
        return true;
    }
    ReportError(ImplausibleContentMessage(ToUtf8(extension)));
    FReported = true;
    return false;
}

void CliDialogs::ShowInformation(const std::u16string& text) {
    WriteStandardError(ToUtf8(text) + "\n");
}
