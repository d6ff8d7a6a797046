#pragma once

#include <string>

namespace zweifisch {

// The message dialogs that the file operations and their callers show. The
// window answers with modal message boxes; the command-line tool answers
// from its options, and the tests record what was asked.
class IMessageDialogs {
public:
    virtual ~IMessageDialogs() = default;

    // An error with the single button "OK".
    virtual void ShowError(const std::u16string& text) = 0;

    // A notice with the single button "OK".
    virtual void ShowInformation(const std::u16string& text) = 0;

    // A question with the buttons "Ja" and "Nein", "Nein" being the default.
    // True only when the answer is "Ja".
    virtual bool Confirm(const std::u16string& text) = 0;

    // Whether to replace the existing file FileName (as typed). True only
    // when the answer is "Ja".
    virtual bool ConfirmReplace(const std::u16string& fileName) = 0;

    // Whether to encrypt with a password that loses characters in the code
    // page; Text says which.
    virtual bool ConfirmLossyPassword(const std::u16string& text) = 0;

    // The content about to be decrypted does not look like a file of its
    // extension (".pdf"), so the password is probably wrong. True only when
    // the user wants it decrypted anyway.
    virtual bool ConfirmImplausibleContent(const std::u16string& extension) = 0;
};

} // namespace zweifisch
