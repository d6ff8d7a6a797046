#include "platform/TextEncoding.h"

#include <windows.h>

int SystemAnsiCodePage() {
    return static_cast<int>(GetACP());
}

bool AnsiCodePageFollowsLocale() {
    return false;
}
