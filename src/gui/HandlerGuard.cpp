/*
 * Shows the message in the error dialog after converting it to a UTF-16 string.
 */
#include "gui/HandlerGuard.h"

#include "gui/QtMessageDialogs.h"

namespace zweifisch {

void ShowErrorDialog(QWidget* parent, const QString& message) {
    TQtMessageDialogs(parent).ShowError(message.toStdU16String());
}

} // namespace zweifisch
