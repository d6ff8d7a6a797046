/*
 * On POSIX the ANSI code page is worked out from the locale variables again on every call.
 */
#include "platform/TextEncoding.h"

namespace zweifisch {

int SystemAnsiCodePage() {
    return AnsiCodePageForLocale(UserLocaleName());
}

bool AnsiCodePageFollowsLocale() {
    return true;
}

} // namespace zweifisch
