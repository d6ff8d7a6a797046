/*
 * Builds a QLabel owned by Parent, fixed to plain text, and fills in Text.
 */
#include "gui/PlainLabel.h"

#include <QLabel>

namespace zweifisch {

QLabel* NewPlainLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace zweifisch
