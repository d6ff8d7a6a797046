#include "gui/ApplicationIdentity.h"

#include "gui/Resources.h"
#include "version/Version.h"

#include <QGuiApplication>

namespace zweifisch {

void SetApplicationIdentity() {
    QGuiApplication::setWindowIcon(ApplicationIcon());
    // Wayland compositors and task bars find the menu entry, and with it the
    // icon and name, by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ZweifischAppId));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ZweifischVersion));
}

} // namespace zweifisch
