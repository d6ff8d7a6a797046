#pragma once

#include "operations/IMessageDialogs.h"

class QWidget;

// The message dialogs as modal message boxes over a parent window: "Fehler"
// with "OK", "Bestätigen" with "Ja" and "Nein" ("Nein" being the default),
// "Information" with "OK".
class QtMessageDialogs : public IMessageDialogs {
public:
    explicit QtMessageDialogs(QWidget* parent = nullptr) : FParent(parent) {}

    void ShowError(const std::u16string& text) override;
    bool Confirm(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;

private:
    QWidget* FParent;
};
