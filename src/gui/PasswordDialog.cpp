/*
 * Hands the generator dialog interface to the free function GetPassword of PasswdGenFrm.
 */
#include "gui/PasswordDialog.h"

#include "gui/PasswdGenFrm.h"

namespace zweifisch {

bool TGeneratorDialog::GetPassword(const QString& caption, const QString& title,
                                   QString& password) {
    // Qualified, because the bare name would find this member function itself.
    return zweifisch::GetPassword(caption, title, password);
}

} // namespace zweifisch
