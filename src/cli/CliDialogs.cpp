#include "cli/CliDialogs.h"

#include "platform/TextEncoding.h"

#include <iostream>

namespace {

// Messages may hold line breaks; a report is one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            continue;
        }
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

} // namespace

void ReportError(const std::string& message) {
    std::cerr << "zweifisch-cli: " << OneLine(message) << std::endl;
}

std::string OutputExistsMessage(const std::string& outputName) {
    return "Datei " + outputName + " ist bereits vorhanden (--force ersetzt sie)";
}

std::string ImplausibleContentMessage(const std::string& extension) {
    return "der entschlüsselte Inhalt passt nicht zu " + extension +
           " – Kennwort falsch? Mit --no-check wird trotzdem entschlüsselt.";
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
    std::cerr << ToUtf8(text) << std::endl;
}
