#include "gui/HandlerGuard.h"

#include "gui/QtMessageDialogs.h"

void ShowErrorDialog(QWidget* parent, const QString& message) {
    QtMessageDialogs(parent).ShowError(message.toStdU16String());
}
