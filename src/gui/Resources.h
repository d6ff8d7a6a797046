#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zweifisch {

// Replaces Bitmap's picture by a fresh copy of the named picture carried in the
// executable (NEW_24, WARNING_24, ...). Nothing is cached: every call reads and
// decodes the resource anew. Throws Exception("Ressource NAME nicht gefunden")
// for an unknown name and leaves Bitmap unchanged on every failure.
// On a screen of pixel ratio above 1 the picture drawn at twice the size is
// taken where there is one (NAME@2x), with pixel ratio 2: same size, sharper.
void AssignResBitmap(QPixmap& bitmap, const QString& resName);

// The application's icon at the sizes of the installed hicolor icons up to
// 256 pixels.
QIcon ApplicationIcon();

} // namespace zweifisch
