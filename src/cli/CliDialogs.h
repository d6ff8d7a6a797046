#pragma once

#include "operations/IMessageDialogs.h"

#include <string>

// The file operations' dialogs for the command line: errors become one line
// on standard error, and the question whether to replace the output is
// answered by --force.
class CliDialogs : public IMessageDialogs {
public:
    CliDialogs(bool force, std::string outputName)
        : FForce(force), FOutputName(std::move(outputName)) {}

    void ShowError(const std::u16string& text) override;
    bool Confirm(const std::u16string& text) override;
    // Answered by --allow-lossy-password; refused with a line otherwise.
    bool ConfirmLossyPassword(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;
    // Refuses content that does not fit its extension with one line, unless
    // --no-check asked to decrypt anyway.
    bool ConfirmImplausibleContent(const std::u16string& extension) override;
    void SetNoCheck(bool noCheck) { FNoCheck = noCheck; }

    // True once a line has been written to standard error.
    bool HasReported() const { return FReported; }

    void AllowLossyPassword(bool allow) { FAllowLossyPassword = allow; }

private:
    bool FForce;
    std::string FOutputName;
    bool FReported = false;
    bool FNoCheck = false;
    bool FAllowLossyPassword = false;
};

// Writes "zweifisch-cli: " and the message as one line on standard error,
// control characters (of file names, say) shown escaped: "\n", "\x1b", "\u009b",
// "\u202e", "\x9b".
void ReportError(const std::string& message);

// The line that refuses an existing output without --force.
std::string OutputExistsMessage(const std::string& outputName);

// The line that refuses a password that loses characters in the code page
// without --allow-lossy-password.
std::string LossyPasswordMessage();

// Text with every control character shown escaped: "\n", "\r", "\t", "\x1b"
// for C0 controls and DEL, "\u009b" for C1 controls, "\u202e" for the
// bidirectional controls, "\x9b" for a byte that is no UTF-8; all else as it
// is (platform/VisibleText.h).
std::string EscapeControls(const std::string& text);

// The line that refuses decrypted content that does not fit the type named by
// extension (".pdf").
std::string ImplausibleContentMessage(const std::string& extension);
