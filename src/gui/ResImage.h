#pragma once

#include <QString>

class QLabel;

namespace zweifisch {

// Shows the named picture (see AssignResBitmap) in an image label.
void AssignResImage(QLabel* image, const QString& resName);

} // namespace zweifisch
