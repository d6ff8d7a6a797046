/*
 * On Windows the ANSI code page is the system setting reported by GetACP, whatever the locale.
 */
#include "platform/TextEncoding.h"

#include <windows.h>

namespace zweifisch {

int SystemAnsiCodePage() {
    return static_cast<int>(GetACP());
}

bool AnsiCodePageFollowsLocale() {
    return false;
}

} // namespace zweifisch
