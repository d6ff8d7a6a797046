#include "gui/DeferredFocus.h"

#include <QMetaObject>
#include <QWidget>

namespace zweifisch {

void PostFocus(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    // Posting to the control itself drops the request when it is destroyed.
    QMetaObject::invokeMethod(
        control, [control] { control->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

} // namespace zweifisch
