/*
 * Splits a hint at its first bar and gives a control's tooltip the short part and its status tip
 * the long part.
 */
#include "gui/Hint.h"

#include <QWidget>

namespace zweifisch {

THint SplitHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        return {hint, hint};
    }
    // Only the first bar splits: "A|B|C" gives the short part "A" and the long part "B|C".
    return {hint.left(bar), hint.mid(bar + 1)};
}

void AssignHint(QWidget* control, const QString& hint, const QString& keys) {
    const THint parts = SplitHint(hint);
    control->setToolTip(keys.isEmpty()
                            ? parts.Short
                            : parts.Short + QStringLiteral(" (") + keys + QLatin1Char(')'));
    control->setStatusTip(parts.Long);
}

} // namespace zweifisch
