#pragma once

#include <QPixmap>
#include <QString>

// Replaces Bitmap's picture by a fresh copy of the named picture carried in the
// executable (NEW_24, WARNING_24, ...). Nothing is cached: every call reads and
// decodes the resource anew. Throws Exception("Ressource NAME nicht gefunden")
// for an unknown name and leaves Bitmap unchanged on every failure.
void AssignResBitmap(QPixmap& bitmap, const QString& resName);
