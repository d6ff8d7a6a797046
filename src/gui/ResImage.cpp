/*
 * Loads the named picture into a copy of the label's pixmap and shows it.
 */
#include "gui/ResImage.h"

#include "gui/Resources.h"

#include <QLabel>

namespace zweifisch {

void AssignResImage(QLabel* image, const QString& resName) {
    QPixmap bitmap = image->pixmap();
    // When this throws, setPixmap is skipped and the label keeps its picture.
    AssignResBitmap(bitmap, resName);
    image->setPixmap(bitmap);
}

} // namespace zweifisch
