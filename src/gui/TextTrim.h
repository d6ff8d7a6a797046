#pragma once

#include <QString>

// Removes leading and trailing characters with codes up to 32 (blanks and
// control characters), the trimming that the field checks and the password
// dialog use. Other white space, such as a no-break space, stays.
QString TrimControls(const QString& text);
