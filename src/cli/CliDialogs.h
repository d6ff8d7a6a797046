#pragma once

#include "operations/IMessageDialogs.h"

#include <string>

namespace zweifisch {

// The file operations' dialogs for the command line, which asks nothing:
// each question is answered by its option (--force, --no-check,
// --allow-lossy-password), and a "Nein" or an error becomes one line on
// standard error saying why and which option would go on.
//
// The tool's messages: "zweifisch-cli: " and one German line naming the
// user's files as typed, control characters escaped; texts shared with the
// window keep their capital and "!", the tool's own start in lower case.
class TCliDialogs : public IMessageDialogs {
public:
    TCliDialogs(bool force, bool noCheck, bool allowLossyPassword)
        : FForce(force), FNoCheck(noCheck), FAllowLossyPassword(allowLossyPassword) {}

    void ShowError(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;
    // No one to ask: the question is reported and answered "Nein".
    bool Confirm(const std::u16string& text) override;
    bool ConfirmReplace(const std::u16string& fileName) override;
    bool ConfirmLossyPassword(const std::u16string& text) override;
    bool ConfirmImplausibleContent(const std::u16string& extension) override;

    // True once a line has been written to standard error.
    bool HasReported() const { return FReported; }

private:
    void Report(const std::string& message);

    bool FForce;
    bool FNoCheck;
    bool FAllowLossyPassword;
    bool FReported = false;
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

} // namespace zweifisch
