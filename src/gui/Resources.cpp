#include "gui/Resources.h"

#include "platform/Exception.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

// The pictures live in a static library; referencing its initialiser keeps the
// linker from dropping them. (Outside any namespace: the macro declares a
// global function.)
static void EnsureResourcesLinked() {
    static const bool linked = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)linked;
}

namespace zweifisch {

namespace {

// Qt's rule for pictures on screens with more pixels: beside NAME there may be
// NAME@2x, drawn at twice the size, shown at the same size but sharp.
int PictureScale(const QString& resName) {
    const bool denseScreen = qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1;
    return denseScreen && QFile::exists(QStringLiteral(":/%1@2x").arg(resName)) ? 2 : 1;
}

} // namespace

void AssignResBitmap(QPixmap& bitmap, const QString& resName) {
    EnsureResourcesLinked();
    if (resName.isEmpty() || resName.contains(QLatin1Char('/')) ||
        !QFile::exists(QStringLiteral(":/") + resName)) {
        throw Exception(QStringLiteral("Ressource %1 nicht gefunden").arg(resName).toStdString());
    }
    const int scale = PictureScale(resName);
    QFile resource(scale == 1 ? QStringLiteral(":/") + resName
                              : QStringLiteral(":/%1@%2x").arg(resName).arg(scale));
    // Decoded from the bytes rather than through QPixmap::load, which would
    // share a cached copy between callers.
    QImage image;
    if (!resource.open(QIODevice::ReadOnly) || !image.loadFromData(resource.readAll(), "PNG")) {
        throw Exception(
            QStringLiteral("Ressource %1 ist kein lesbares Bild").arg(resName).toStdString());
    }
    image.setDevicePixelRatio(scale);
    bitmap = QPixmap::fromImage(std::move(image));
}

QIcon ApplicationIcon() {
    EnsureResourcesLinked();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icon/%1").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace zweifisch
