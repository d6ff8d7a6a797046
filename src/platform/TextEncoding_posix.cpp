#include "platform/TextEncoding.h"

int SystemAnsiCodePage() {
    return AnsiCodePageForLocale(UserLocaleName());
}

bool AnsiCodePageFollowsLocale() {
    return true;
}
