/*
 * Turns the argument vector into a TCommandLine. ParseCommandLine first scans for help and version
 * requests, then hands a cursor placed after the command word to ParseCrypt or ParseGenPass. These
 * take the arguments one by one, split "--name=value" with SplitOption, and pull a separate value
 * from the cursor when there is no "=". Each misuse throws TUsageError with a German message.
 * Checks that span several options run after the loop, once every argument has been seen.
 */
#include "cli/CommandLine.h"

#include "operations/Plausibility.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <charconv>

namespace zweifisch {

namespace {

bool IsHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// Splits "--name=value" into name and value.
struct TOption {
    std::string Name;
    std::optional<std::string> Value;
};

// Splits at the first "=", so "--type=pdf" gives "--type" and "pdf", and "--password-file=a=b"
// gives the value "a=b". "--force=" gives an empty but present value, which NoValueExpected still
// rejects.
TOption SplitOption(const std::string& argument) {
    auto equals = argument.find('=');
    if (equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Walks the arguments of one command.
class TArgumentCursor {
public:
    TArgumentCursor(const std::vector<std::string>& arguments, std::size_t start)
        : FArguments(arguments), FIndex(start) {}

    bool AtEnd() const { return FIndex >= FArguments.size(); }
    const std::string& Next() { return FArguments[FIndex++]; }

    // The value of an option: the part after "=" or the next argument.
    std::string ValueOf(const TOption& option) {
        // Without "=", the next argument is taken as it is, even when it starts with "-":
        // "--password-file --force" names a file called "--force".
        if (option.Value) {
            return *option.Value;
        }
        if (AtEnd()) {
            throw TUsageError("Option " + option.Name + " braucht einen Wert");
        }
        return Next();
    }

private:
    const std::vector<std::string>& FArguments;
    std::size_t FIndex;
};

// A lone "-" is not an option, so it stays a file name meaning standard input or output; "--" does
// count as an option, and ParseCrypt handles it.
bool IsOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

[[noreturn]] void UnknownOption(const std::string& name) {
    // No password option exists, so asking for one gets a pointer to --password-file instead of
    // the plain error.
    if (name == "--password" || name == "-p") {
        throw TUsageError("unbekannte Option " + name +
                          ": das Passwort wird nie auf der Befehlszeile angenommen "
                          "(--password-file DATEI verwenden)");
    }
    throw TUsageError("unbekannte Option " + name);
}

void NoValueExpected(const TOption& option) {
    if (option.Value) {
        throw TUsageError("Option " + option.Name + " nimmt keinen Wert");
    }
}

// "pdf" or ".pdf", for a type the content check knows; returned with its dot.
std::string ParseType(const std::string& text) {
    // "pdf" and ".pdf" both become ".pdf" before the check, so the returned type always has its
    // dot.
    std::string type = text.starts_with('.') ? text : "." + text;
    if (!IsCheckedExtension(FromUtf8(type))) {
        throw TUsageError("--type: unbekannter Typ \"" + text + "\"");
    }
    return type;
}

TCryptOptions ParseCrypt(TArgumentCursor& cursor) {
    TCryptOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    while (!cursor.AtEnd()) {
        const std::string& argument = cursor.Next();
        // After "--" every argument, even "--force", is a file name. Before it, anything that is
        // not an option is a file name, in any position among the options.
        if (optionsEnded || !IsOption(argument)) {
            files.push_back(argument);
            continue;
        }
        TOption option = SplitOption(argument);
        // This tests the whole argument, not the split name, so "--=x" falls through to the
        // unknown-option error.
        if (argument == "--") {
            optionsEnded = true;
        } else if (option.Name == "--password-file") {
            if (options.PasswordFile) {
                throw TUsageError("Option --password-file ist doppelt angegeben");
            }
            options.PasswordFile = cursor.ValueOf(option);
            if (options.PasswordFile->empty()) {
                throw TUsageError("Option --password-file braucht einen Dateinamen");
            }
        } else if (option.Name == "--force") {
            NoValueExpected(option);
            options.Force = true;
        } else if (option.Name == "--allow-lossy-password") {
            NoValueExpected(option);
            options.AllowLossyPassword = true;
        } else if (option.Name == "--progress" || option.Name == "--no-progress") {
            NoValueExpected(option);
            bool wanted = option.Name == "--progress";
            // Repeating the same choice is accepted; only the opposite of an earlier choice is
            // refused.
            if (options.Progress && *options.Progress != wanted) {
                throw TUsageError("--progress und --no-progress schließen einander aus");
            }
            options.Progress = wanted;
        } else if (option.Name == "--no-check") {
            NoValueExpected(option);
            options.NoCheck = true;
        } else if (option.Name == "--type") {
            options.Type = ParseType(cursor.ValueOf(option));
        } else {
            UnknownOption(option.Name);
        }
    }
    // Exactly two names are needed, input first and output second; "-" is allowed for either.
    if (files.size() != 2) {
        throw TUsageError(files.size() < 2 ? "EINGABE und AUSGABE fehlen"
                                           : "zu viele Dateinamen (erwartet: EINGABE AUSGABE)");
    }
    if (std::any_of(files.begin(), files.end(), [](const auto& file) { return file.empty(); })) {
        throw TUsageError("leerer Dateiname");
    }
    options.Input = files[0];
    options.Output = files[1];
    return options;
}

int ParseLength(const std::string& text) {
    int length = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no "+" sign or leading spaces, and last != end rejects trailing text. So
    // "12a", " 12" and "300" all throw, and so does a number too large for int, which reports an
    // error code.
    auto [last, error] = std::from_chars(text.data(), end, length);
    if (error != std::errc() || last != end || length < TGenPassOptions::MinLength ||
        length > TGenPassOptions::MaxLength) {
        throw TUsageError("--length erwartet eine ganze Zahl von " +
                          std::to_string(TGenPassOptions::MinLength) + " bis " +
                          std::to_string(TGenPassOptions::MaxLength) + ", nicht \"" + text + "\"");
    }
    return length;
}

TGenPassOptions ParseGenPass(TArgumentCursor& cursor) {
    TGenPassOptions options;
    while (!cursor.AtEnd()) {
        const std::string& argument = cursor.Next();
        if (!IsOption(argument)) {
            throw TUsageError("genpass nimmt keine Dateinamen: " + argument);
        }
        TOption option = SplitOption(argument);
        // --length is handled before NoValueExpected because it is the only genpass option with a
        // value; if it is given twice, the last one counts.
        if (option.Name == "--length") {
            options.Length = ParseLength(cursor.ValueOf(option));
            continue;
        }
        NoValueExpected(option);
        if (option.Name == "--special") {
            options.Special = true;
        } else if (option.Name == "--upper") {
            options.Upper = true;
        } else if (option.Name == "--lower") {
            options.Lower = true;
        } else if (option.Name == "--digits") {
            options.Digits = true;
        } else {
            UnknownOption(option.Name);
        }
    }
    // If no class option is given, the password mixes upper-case letters and digits.
    if (!options.Special && !options.Upper && !options.Lower && !options.Digits) {
        options.Upper = true;
        options.Digits = true;
    }
    return options;
}

// The content check belongs to decryption, and --type to standard output,
// whose name tells no type.
void CheckDecryptOnlyOptions(TCliCommand command, const TCryptOptions& options) {
    // Example: "encrypt --no-check a b" throws at the first test, and "decrypt --type pdf in out"
    // throws at the second because the output is not "-".
    if (command != TCliCommand::ccDecrypt && (options.NoCheck || options.Type)) {
        throw TUsageError("--no-check und --type gelten nur für decrypt");
    }
    if (options.Type && options.Output != "-") {
        throw TUsageError("--type gilt nur, wenn AUSGABE - (die Standardausgabe) ist");
    }
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine result;
    if (arguments.empty()) {
        throw TUsageError("Befehl fehlt (encrypt, decrypt oder genpass)");
    }
    // "--help" or "--version" anywhere before "--" asks for the help text or
    // the version, whatever else is there; the first of them counts.
    if (arguments[0] == "help") {
        // The default Command is ccHelp, so "help" as the first word asks for help without looking
        // at the rest.
        return result;
    }
    // The scan also covers the command word and option values: "decrypt --version --help" asks for
    // the version, and "encrypt --password-file --help a b" asks for help.
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            break;
        }
        if (IsHelp(argument)) {
            result.Command = TCliCommand::ccHelp;
            return result;
        }
        if (argument == "--version") {
            result.Command = TCliCommand::ccVersion;
            return result;
        }
    }
    const std::string& command = arguments[0];
    TArgumentCursor cursor(arguments, 1);
    if (command == "encrypt" || command == "decrypt") {
        result.Command = command == "encrypt" ? TCliCommand::ccEncrypt : TCliCommand::ccDecrypt;
        result.Crypt = ParseCrypt(cursor);
        CheckDecryptOnlyOptions(result.Command, result.Crypt);
    } else if (command == "genpass") {
        result.Command = TCliCommand::ccGenPass;
        result.GenPass = ParseGenPass(cursor);
    } else {
        throw TUsageError("unbekannter Befehl \"" + command + "\" (encrypt, decrypt oder genpass)");
    }
    return result;
}

} // namespace zweifisch
