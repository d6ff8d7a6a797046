#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zweifisch {

// A label that shows its text exactly as given. Qt would take a text that
// looks like markup for rich text: a file named "<b>x</b>.pdf" would show in
// bold without its tags, and line breaks would collapse.
QLabel* NewPlainLabel(QWidget* parent, const QString& text = QString());

} // namespace zweifisch
