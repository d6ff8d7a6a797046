#pragma once

#include "operations/IMessageDialogs.h"

class QWidget;

namespace zweifisch {

// The message dialogs as modal message boxes over a parent window: "Fehler"
// with "OK", "Bestätigen" with "Ja" and "Nein" ("Nein" being the default),
// "Information" with "OK". The operations' questions are worded by the
// operations' texts and asked as "Bestätigen".
class TQtMessageDialogs : public IMessageDialogs {
public:
    explicit TQtMessageDialogs(QWidget* parent = nullptr) : FParent(parent) {}

    void ShowError(const std::u16string& text) override;
    bool Confirm(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;
    bool ConfirmReplace(const std::u16string& fileName) override;
    bool ConfirmLossyPassword(const std::u16string& text) override;
    bool ConfirmImplausibleContent(const std::u16string& extension) override;

private:
    QWidget* FParent;
};

} // namespace zweifisch
