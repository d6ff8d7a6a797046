#include "gui/Resources.h"

#include "platform/Exception.h"

#include <QFile>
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

void AssignResBitmap(QPixmap& bitmap, const QString& resName) {
    EnsureResourcesLinked();
    QFile resource(QStringLiteral(":/") + resName);
    if (resName.isEmpty() || resName.contains(QLatin1Char('/')) ||
        !resource.open(QIODevice::ReadOnly)) {
        throw Exception(QStringLiteral("Ressource %1 nicht gefunden").arg(resName).toStdString());
    }
    // Decoded from the bytes rather than through QPixmap::load, which would
    // share a cached copy between callers.
    QImage image;
    if (!image.loadFromData(resource.readAll(), "PNG")) {
        throw Exception(
            QStringLiteral("Ressource %1 ist kein lesbares Bild").arg(resName).toStdString());
    }
    bitmap = QPixmap::fromImage(std::move(image));
}
