#include "gui/PasswordDialog.h"

#include "gui/PasswdGenFrm.h"

bool TGeneratorDialog::GetPassword(const QString& caption, const QString& title,
                                   QString& password) {
    return ::GetPassword(caption, title, password);
}
