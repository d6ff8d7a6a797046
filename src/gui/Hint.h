#pragma once

#include <QString>

class QWidget;

namespace zweifisch {

// A hint has a short part for the tooltip and a long part for the status bar,
// separated by "|"; without "|" both parts are the whole text.
struct THint {
    QString Short;
    QString Long;
};

THint SplitHint(const QString& hint);

// Gives Control the short part as tooltip and the long part as status tip.
// Keys that reach the control from elsewhere follow in the tooltip, in
// parentheses.
void AssignHint(QWidget* control, const QString& hint, const QString& keys = QString());

} // namespace zweifisch
