#pragma once

#include "password/PasswordGenerator.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zweifisch {

// What the command line asks for.
enum class TCliCommand { ccHelp, ccVersion, ccEncrypt, ccDecrypt, ccGenPass };

struct TCryptOptions {
    std::optional<std::string> PasswordFile;
    bool Force = false;
    // Encrypt even with a long password that loses characters in the code page.
    bool AllowLossyPassword = false;
    // Unset: show progress when standard error is a terminal.
    std::optional<bool> Progress;
    bool NoCheck = false;            // decrypt: no check of the decrypted content
    std::optional<std::string> Type; // decrypt: the expected type (".pdf") for standard output
    std::string Input;
    std::string Output;
};

struct TGenPassOptions {
    static constexpr int MinLength = 6;
    static constexpr int MaxLength = 256;
    int Length = ProposedPasswordLength;
    bool Special = false;
    bool Upper = false;
    bool Lower = false;
    bool Digits = false;
};

struct TCommandLine {
    TCliCommand Command = TCliCommand::ccHelp;
    TCryptOptions Crypt;
    TGenPassOptions GenPass;
};

// Wrong use of the command line; the message says what is wrong (German).
class TUsageError : public std::runtime_error {
public:
    explicit TUsageError(const std::string& message) : std::runtime_error(message) {}
};

// Parses the arguments that follow the program's name. "-" is a file name
// (standard input or output), "--" ends the options. Throws UsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace zweifisch
