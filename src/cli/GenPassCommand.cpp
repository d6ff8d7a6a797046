#include "cli/Commands.h"

#include "cli/StandardOutput.h"
#include "password/PasswordGenerator.h"
#include "password/SecurityRating.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <iostream>

int RunGenPass(const TGenPassOptions& options) {
    std::u16string password =
        GenPassword(options.Length, options.Special, options.Upper, options.Lower, options.Digits);
    std::string shown = ToUtf8(password);
    // Written straight to the descriptor: no stream buffer keeps a copy.
    try {
        WriteStandardOutput(shown);
        WriteStandardOutput("\n");
    } catch (...) {
        SecureZero(shown.data(), shown.capacity());
        SecureZero(password.data(), password.capacity() * sizeof(char16_t));
        throw;
    }
    std::cerr << ToUtf8(GetSecurityText(CheckSecurity(password))) << std::endl;
    SecureZero(shown.data(), shown.capacity());
    SecureZero(password.data(), password.capacity() * sizeof(char16_t));
    return 0;
}
