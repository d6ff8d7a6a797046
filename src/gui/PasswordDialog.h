#pragma once

#include <QString>

namespace zweifisch {

// The password generator dialog as the encrypt page runs it, behind an
// interface so that tests can answer it without a window.
class IPasswordDialog {
public:
    virtual ~IPasswordDialog() = default;

    // Shows the dialog with Caption, Title and the incoming Password. Password
    // comes back as the dialog holds it when it closes, whatever the result;
    // true only when the user chose "Übernehmen".
    virtual bool GetPassword(const QString& caption, const QString& title, QString& password) = 0;
};

// The generator dialog TPasswdGenFrm, modal over the active window.
class TGeneratorDialog : public IPasswordDialog {
public:
    bool GetPassword(const QString& caption, const QString& title, QString& password) override;
};

} // namespace zweifisch
