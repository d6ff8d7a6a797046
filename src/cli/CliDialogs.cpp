#include "cli/CliDialogs.h"

#include "platform/TextEncoding.h"

#include "cli/Console.h"

// A report is one line, and names in it must not steer the terminal.
std::string EscapeControls(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\r') {
            line += "\\r";
        } else if (byte == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            line += std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
        } else if (c1) {
            const auto next = static_cast<unsigned char>(text[++i]);
            line += std::string("\\u00") + digits[next >> 4] + digits[next & 0xF];
        } else {
            line += text[i];
        }
    }
    return line;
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

void CliDialogs::Report(const std::string& message) {
    ReportError(message);
    FReported = true;
}

void CliDialogs::ShowError(const std::u16string& text) {
    Report(ToUtf8(text));
}

void CliDialogs::ShowInformation(const std::u16string& text) {
    WriteStandardError(ToUtf8(text) + "\n");
}

bool CliDialogs::Confirm(const std::u16string& text) {
    Report(ToUtf8(text));
    return false;
}

bool CliDialogs::ConfirmReplace(const std::u16string& fileName) {
    if (!FForce) {
        Report(OutputExistsMessage(ToUtf8(fileName)));
    }
    return FForce;
}

bool CliDialogs::ConfirmLossyPassword(const std::u16string& /*text*/) {
    if (!FAllowLossyPassword) {
        Report(LossyPasswordMessage());
    }
    return FAllowLossyPassword;
}

bool CliDialogs::ConfirmImplausibleContent(const std::u16string& extension) {
    if (!FNoCheck) {
        Report(ImplausibleContentMessage(ToUtf8(extension)));
    }
    return FNoCheck;
}
