/*
 * Generates one password with the chosen length and character classes, writes it as a line on
 * standard output and its security rating on standard error, and wipes both the UTF-16 and UTF-8
 * copies on return.
 */
#include "cli/Commands.h"

#include "cli/Console.h"
#include "cli/StandardOutput.h"
#include "password/PasswordGenerator.h"
#include "password/SecurityRating.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

namespace zweifisch {

int RunGenPass(const TGenPassOptions& options) {
    std::u16string password =
        GenPassword(options.Length, options.Special, options.Upper, options.Lower, options.Digits);
    const TWipeGuard passwordGuard(password);
    std::string shown = ToUtf8(password);
    const TWipeGuard shownGuard(shown);
    // Written straight to the descriptor: no stream buffer keeps a copy.
    WriteStandardOutput(shown);
    WriteStandardOutput("\n");
    WriteStandardError(ToUtf8(GetSecurityText(CheckSecurity(password))) + "\n");
    return 0;
}

} // namespace zweifisch
