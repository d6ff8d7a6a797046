#pragma once

#include <string_view>

namespace zweifisch {

// Leaves out leading and trailing characters with codes up to 32 (blanks and
// control characters): the one trimming for file names typed by hand and for
// passwords. Other white space, such as a no-break space, stays.
std::u16string_view TrimControls(std::u16string_view text);

} // namespace zweifisch
