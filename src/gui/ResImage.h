#pragma once

#include <QString>

class QLabel;

// Shows the named picture (see AssignResBitmap) in an image label.
void AssignResImage(QLabel* image, const QString& resName);
