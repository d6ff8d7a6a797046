/*
 * On POSIX every reason comes from errno through the classifying constructor, and its text is
 * strerror's.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace zweifisch {

TSystemReason LastSystemReason() noexcept {
    return {errno};
}

std::string NativeErrorText(const TSystemReason& reason) {
    return std::strerror(reason.Native);
}

} // namespace zweifisch
