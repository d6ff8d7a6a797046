#include "cli/Commands.h"

#include "cli/CliDialogs.h"
#include "cli/CliFailure.h"
#include "cli/DescriptorWriteStream.h"
#include "cli/PasswordInput.h"
#include "cli/ProgressMeter.h"
#include "operations/AtomicReplacement.h"
#include "operations/CodecSession.h"
#include "operations/DecryptedContentCheck.h"
#include "operations/FileChecks.h"
#include "operations/FileOperations.h"
#include "operations/OperationTexts.h"
#include "platform/Bytes.h"
#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* StandardStream = "-";
constexpr std::int64_t ReadPieceSize = std::int64_t{256} * 1024;

// File names travel through the operations as UTF-16 texts; a name that is
// not UTF-8 would not come back the same.
std::u16string NameAsText(const std::string& name) {
    std::u16string text = FromUtf8(name);
    if (ToUtf8(text) != name) {
        throw CliFailure("Dateiname ist kein gültiges UTF-8: " + name);
    }
    return text;
}

// Zeroes the password when the command ends, however it ends.
class TPasswordHolder {
public:
    TPasswordHolder() = default;
    ~TPasswordHolder() { Wipe(Text); }
    TPasswordHolder(const TPasswordHolder&) = delete;
    TPasswordHolder& operator=(const TPasswordHolder&) = delete;
    std::u16string Text;
};

void ReadPassword(bool encrypt, const TCryptOptions& options, TPasswordHolder& password) {
    if (options.PasswordFile) {
        ReadPasswordFile(*options.PasswordFile, password.Text);
    } else if (options.Input != StandardStream && ::isatty(STDIN_FILENO) != 0) {
        PromptPassword(encrypt, password.Text);
    } else {
        throw UsageError(options.Input == StandardStream
                             ? "--password-file DATEI fehlt (die Standardeingabe ist EINGABE)"
                             : "--password-file DATEI fehlt (die Standardeingabe ist kein "
                               "Terminal, das Passwort kann nicht abgefragt werden)");
    }
    if (password.Text.empty()) {
        throw CliFailure("ein leeres Passwort wird abgelehnt");
    }
}

// What can be refused before the password is asked for.
void CheckFiles(const TCryptOptions& options) {
    const bool inputIsFile = options.Input != StandardStream;
    const bool outputIsFile = options.Output != StandardStream;
    if (inputIsFile && !IsExistingFile(options.Input)) {
        throw CliFailure(ToUtf8(MissingFileText(NameAsText(options.Input))));
    }
    if (inputIsFile && outputIsFile && IsSameFile(options.Input, options.Output)) {
        throw CliFailure(ToUtf8(SameFileText(NameAsText(options.Output))));
    }
    if (outputIsFile && !options.Force && IsExistingFile(options.Output)) {
        throw CliFailure(OutputExistsMessage(options.Output));
    }
}

int RunFiles(bool encrypt, const TCryptOptions& options, const std::u16string& password,
             bool showProgress) {
    const std::u16string input = NameAsText(options.Input);
    const std::u16string output = NameAsText(options.Output);
    const TFileStatus inputStatus = StatPath(options.Input);
    std::int64_t total = inputStatus.Exists() ? inputStatus.Size : -1;
    ProgressMeter meter(showProgress, total);
    CliDialogs dialogs(options.Force, options.Output);
    dialogs.SetNoCheck(options.NoCheck);
    auto progress = [&meter](std::int64_t done) { meter.Update(done); };
    bool done = encrypt ? EncryptFile(input, output, password, dialogs, progress)
                        : DecryptFile(output, input, password, dialogs, progress);
    meter.Finish();
    if (!done && !dialogs.HasReported()) {
        throw CliFailure("Datei " + options.Output + " wurde nicht erstellt");
    }
    return done ? 0 : 1;
}

// Closes a descriptor that this command opened.
class TDescriptorCloser {
public:
    explicit TDescriptorCloser(int descriptor) : FDescriptor(descriptor) {}
    ~TDescriptorCloser() {
        if (FDescriptor > STDERR_FILENO) {
            ::close(FDescriptor);
        }
    }
    TDescriptorCloser(const TDescriptorCloser&) = delete;
    TDescriptorCloser& operator=(const TDescriptorCloser&) = delete;

private:
    int FDescriptor;
};

// The type the decrypted content should have: the output name's extension,
// or --type for standard output; none with --no-check.
std::u16string ExpectedType(const TCryptOptions& options) {
    if (options.NoCheck) {
        return {};
    }
    if (options.Output == StandardStream) {
        return options.Type ? FromUtf8(*options.Type) : std::u16string();
    }
    return ExtensionOf(NameAsText(options.Output));
}

// Decryption reads the head of the input first and refuses, before any output
// exists, content that does not fit the expected type. The head then goes
// through the codec like the rest. Returns the bytes read into head.
std::size_t CheckDecryptedHead(int input, const std::string& inputName,
                               const TCryptOptions& options, const std::u16string& password,
                               TBytes& head) {
    const std::u16string type = ExpectedType(options);
    if (!IsCheckedExtension(type)) {
        return 0;
    }
    head.resize(CheckedCipherLength);
    const std::int64_t read = ReadFully(input, head.data(), head.size());
    if (read < 0) {
        throw CliFailure(ToUtf8(UnreadableFileText(FromUtf8(inputName), errno)));
    }
    const auto length = static_cast<std::size_t>(read);
    if (JudgeDecryptedHead(type, head.data(), length, length < head.size(), password) ==
        TContentVerdict::cvDoesNotFit) {
        throw CliFailure(ImplausibleContentMessage(ToUtf8(type)));
    }
    return length;
}

// Standard input or output on one side: the data flows through the codec
// piece by piece, in constant memory, whatever its length.
int RunStreams(bool encrypt, const TCryptOptions& options, const std::u16string& password,
               bool showProgress) {
    const bool inputIsFile = options.Input != StandardStream;
    const std::string inputName = inputIsFile ? options.Input : "der Standardeingabe";
    int input = STDIN_FILENO;
    if (inputIsFile) {
        input = ::open(options.Input.c_str(), O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            throw CliFailure(ToUtf8(UnreadableFileText(FromUtf8(options.Input), errno)));
        }
    }
    TDescriptorCloser closeInput(input);
    const TFileStatus inputStatus = StatDescriptor(input);
    std::int64_t total = inputStatus.IsRegular ? inputStatus.Size : std::int64_t{-1};

    TBytes head;
    const std::size_t headLength =
        encrypt ? 0 : CheckDecryptedHead(input, inputName, options, password, head);

    std::optional<AtomicReplacement> replacement;
    int output = STDOUT_FILENO;
    if (options.Output != StandardStream) {
        replacement.emplace(options.Output);
        output = replacement->Descriptor();
    }
    DescriptorWriteStream out(output, replacement ? options.Output : "standard output");

    ProgressMeter meter(showProgress, total);
    TCodecSession session(password);
    session.SetProgress([&meter](std::int64_t done) { meter.Update(done); });
    encrypt ? session.BeginEncrypt(out) : session.BeginDecrypt(out);
    if (headLength > 0) {
        session.Decrypt(head.data(), static_cast<std::int64_t>(headLength));
    }

    TBytes piece(static_cast<std::size_t>(ReadPieceSize));
    for (;;) {
        const std::int64_t count = ReadSome(input, piece.data(), piece.size());
        if (count < 0) {
            throw CliFailure(ToUtf8(UnreadableFileText(FromUtf8(inputName), errno)));
        }
        if (count == 0) {
            break;
        }
        encrypt ? session.Encrypt(piece.data(), count) : session.Decrypt(piece.data(), count);
    }
    encrypt ? session.EndEncrypt() : session.EndDecrypt();
    out.Flush();
    meter.Finish();
    if (replacement) {
        replacement->Commit();
    }
    return 0;
}

} // namespace

int RunCrypt(bool encrypt, const TCryptOptions& options) {
    CheckFiles(options);
    TPasswordHolder password;
    ReadPassword(encrypt, options, password);
    const bool showProgress = options.Progress.value_or(::isatty(STDERR_FILENO) != 0);
    if (options.Input != StandardStream && options.Output != StandardStream) {
        return RunFiles(encrypt, options, password.Text, showProgress);
    }
    return RunStreams(encrypt, options, password.Text, showProgress);
}
