/*
 * Shows a message through a QtMessageDialogs error box for parent, converted to UTF-16.
 */
#include "ui/HandlerGuard.h"

#include "app/QtMessageDialogs.h"

void ShowErrorDialog(QWidget* parent, const QString& message) {
    QtMessageDialogs(parent).ShowError(message.toStdU16String());
}
