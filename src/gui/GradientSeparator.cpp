/*
 * Fills the whole widget with a left-to-right gradient that spans its current width, so the strip
 * stretches with any resize.
 */
#include "gui/GradientSeparator.h"

#include <QLinearGradient>
#include <QPainter>

namespace zweifisch {

void TGradientSeparator::paintEvent(QPaintEvent* /*event*/) {
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x2B, 0x39, 0x2B));
    gradient.setColorAt(1, QColor(0xCF, 0xC5, 0xC5));
    QPainter(this).fillRect(rect(), gradient);
}

} // namespace zweifisch
