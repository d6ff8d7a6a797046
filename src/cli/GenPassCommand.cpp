#include "cli/Commands.h"

#include "password/PasswordGenerator.h"
#include "password/SecurityRating.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <iostream>

int RunGenPass(const TGenPassOptions& options) {
    std::u16string password =
        GenPassword(options.Length, options.Special, options.Upper, options.Lower, options.Digits);
    std::string shown = ToUtf8(password);
    std::cout << shown << std::endl;
    std::cerr << ToUtf8(GetSecurityText(CheckSecurity(password))) << std::endl;
    SecureZero(shown.data(), shown.size());
    SecureZero(password.data(), password.size() * sizeof(char16_t));
    return std::cout ? 0 : 1;
}
