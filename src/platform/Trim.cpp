/*
 * Narrows the view past UTF-16 units up to U+0020 at both ends. The result shares the caller's
 * storage and is empty for text made only of such units.
 */
#include "platform/Trim.h"

namespace zweifisch {

std::u16string_view TrimControls(std::u16string_view text) {
    while (!text.empty() && text.front() <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace zweifisch
