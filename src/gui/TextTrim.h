#pragma once

#include <QString>

namespace zweifisch {

// TrimControls of platform/Trim.h for Qt texts: leading and trailing blanks
// and control characters (codes up to 32) go, other white space stays.
QString TrimControls(const QString& text);

} // namespace zweifisch
