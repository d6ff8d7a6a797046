#include "cli/Commands.h"

#include "password/PasswordGenerator.h"
#include "password/SecurityRating.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <iostream>

int RunGenPass(const TGenPassOptions& options) {
    std::u16string password =
        GenPassword(options.Length, options.Special, options.Upper, options.Lower, options.Digits);
    const TWipeGuard passwordGuard(password);
    std::string shown = ToUtf8(password);
    const TWipeGuard shownGuard(shown);
    std::cout << shown << std::endl;
    std::cerr << ToUtf8(GetSecurityText(CheckSecurity(password))) << std::endl;
    return std::cout ? 0 : 1;
}
