#include "cli/Commands.h"

#include "cli/CliDialogs.h"
#include "cli/CliFailure.h"
#include "cli/Console.h"
#include "cli/PasswordInput.h"
#include "cli/ProgressMeter.h"
#include "cli/StandardOutput.h"
#include "operations/AtomicReplacement.h"
#include "operations/CodecSession.h"
#include "operations/DecryptedContentCheck.h"
#include "operations/FileChecks.h"
#include "operations/FileErrors.h"
#include "operations/FileOperations.h"
#include "operations/LossyPassword.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/Bytes.h"
#include "platform/DescriptorWriteStream.h"
#include "platform/MemoryLock.h"
#include "platform/PosixFiles.h"
#include "platform/PrivateFile.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <cstring>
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

// Zeroes the password when the command ends, however it ends; once read,
// its pages are kept out of swap.
class TPasswordHolder {
public:
    TPasswordHolder() = default;
    ~TPasswordHolder() {
        Wipe(Text);
        UnlockSecretMemory(FLocked, FLockedBytes);
    }
    TPasswordHolder(const TPasswordHolder&) = delete;
    TPasswordHolder& operator=(const TPasswordHolder&) = delete;

    // Called once the text is complete: it does not move any more.
    void Lock() noexcept {
        FLocked = Text.data();
        FLockedBytes = Text.capacity() * sizeof(char16_t);
        LockSecretMemory(FLocked, FLockedBytes);
    }

    std::u16string Text;

private:
    const void* FLocked = nullptr;
    std::size_t FLockedBytes = 0;
};

void ReadPassword(bool encrypt, const TCryptOptions& options, TPasswordHolder& password) {
    if (options.PasswordFile) {
        ReadPasswordFile(*options.PasswordFile, password.Text);
    } else if (options.Input != StandardStream && IsTerminal(STDIN_FILENO)) {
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

bool IsStandardOutputTheFile(const TFileStatus& file) {
    const TFileStatus output = StatDescriptor(STDOUT_FILENO);
    return output.IsRegular && output.SameEntryAs(file);
}

// Writing into the file being read would feed the output back in.
void CheckStandardOutputIsNotInput(const TCryptOptions& options) {
    if (options.Input == StandardStream) {
        if (IsStandardOutputTheFile(StatDescriptor(STDIN_FILENO))) {
            throw CliFailure("die Standardausgabe ist zugleich die Standardeingabe");
        }
    } else if (IsStandardOutputTheFile(StatPath(options.Input))) {
        throw CliFailure(ToUtf8(SameFileText(NameAsText(options.Input))));
    }
}

// What can be refused before the password is asked for.
void CheckFiles(const TCryptOptions& options) {
    const bool inputIsFile = options.Input != StandardStream;
    const bool outputIsFile = options.Output != StandardStream;
    if (inputIsFile) {
        if (const std::u16string refusal = NameRefusalText(NameAsText(options.Input));
            !refusal.empty()) {
            throw CliFailure(ToUtf8(refusal));
        }
    }
    if (outputIsFile) {
        if (const std::u16string refusal = TargetRefusalText(NameAsText(options.Output));
            !refusal.empty()) {
            throw CliFailure(ToUtf8(refusal));
        }
    }
    if (inputIsFile) {
        switch (QueryEntry(options.Input).Kind) {
        case TEntryKind::ekMissing:
            throw CliFailure(ToUtf8(MissingFileText(NameAsText(options.Input))));
        case TEntryKind::ekDirectory:
            throw CliFailure(ToUtf8(DirectoryText(NameAsText(options.Input))));
        case TEntryKind::ekRegular:
        case TEntryKind::ekOther: // a FIFO or device is read as a stream
            break;
        }
    }
    if (!outputIsFile) {
        CheckStandardOutputIsNotInput(options);
        return;
    }
    if (inputIsFile && IsSameFile(options.Input, options.Output)) {
        throw CliFailure(ToUtf8(SameFileText(NameAsText(options.Output))));
    }
    const TTargetState target = InspectTarget(options.Output);
    if (target == TTargetState::tsNotRegular) {
        throw CliFailure(ToUtf8(NotRegularFileText(NameAsText(options.Output))));
    }
    if (target == TTargetState::tsExisting && !options.Force) {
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
    dialogs.AllowLossyPassword(options.AllowLossyPassword);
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
            CloseDescriptor(FDescriptor);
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
        throw TSystemError(TFileAction::faRead, inputName, LastSystemReason());
    }
    const auto length = static_cast<std::size_t>(read);
    if (JudgeDecryptedHead(type, head.data(), length, length < head.size(), password) ==
        TContentVerdict::cvDoesNotFit) {
        throw CliFailure(ImplausibleContentMessage(ToUtf8(type)));
    }
    return length;
}

void Stream(bool encrypt, int input, const std::string& inputName, TStream& out,
            TCodecSession& session, const TBytes& head, std::size_t headLength) {
    encrypt ? session.BeginEncrypt(out) : session.BeginDecrypt(out);
    if (headLength > 0) {
        session.Decrypt(head.data(), static_cast<std::int64_t>(headLength));
    }
    TBytes piece(static_cast<std::size_t>(ReadPieceSize));
    for (;;) {
        const std::int64_t count = ReadSome(input, piece.data(), piece.size());
        if (count < 0) {
            throw TSystemError(TFileAction::faRead, inputName, LastSystemReason());
        }
        if (count == 0) {
            break;
        }
        encrypt ? session.Encrypt(piece.data(), count) : session.Decrypt(piece.data(), count);
    }
    encrypt ? session.EndEncrypt() : session.EndDecrypt();
}

// Standard input or output, or a FIFO or device, on one side: the data flows
// through the codec piece by piece, in constant memory, whatever its length.
int RunStreams(bool encrypt, const TCryptOptions& options, const std::u16string& password,
               bool showProgress) {
    const bool inputIsFile = options.Input != StandardStream;
    const bool outputIsFile = options.Output != StandardStream;
    int input = STDIN_FILENO;
    if (inputIsFile) {
        input = OpenDescriptor(options.Input, TOpenAccess::oaRead);
        if (input < 0) {
            throw CliFailure(
                ToUtf8(UnreadableFileText(NameAsText(options.Input), LastSystemReason())));
        }
    }
    TDescriptorCloser closeInput(input);
    const TFileStatus status = StatDescriptor(input);
    const std::int64_t total = status.IsRegular ? status.Size : std::int64_t{-1};

    try {
        TBytes head;
        const std::size_t headLength =
            encrypt ? 0 : CheckDecryptedHead(input, options.Input, options, password, head);
        std::optional<AtomicReplacement> replacement;
        int output = STDOUT_FILENO;
        if (outputIsFile) {
            // Standard input counts as a file made with 0666, whatever it is.
            replacement.emplace(options.Output,
                                InspectTarget(options.Output) == TTargetState::tsExisting,
                                NewFileMode(inputIsFile ? QueryDescriptor(input).Mode : 0666U));
            output = replacement->Descriptor();
        }
        DescriptorWriteStream out(output, options.Output);
        ProgressMeter meter(showProgress, total);
        TCodecSession session(password);
        session.SetProgress([&meter](std::int64_t done) { meter.Update(done); });
        Stream(encrypt, input, options.Input, out, session, head, headLength);
        out.Flush();
        meter.Finish();
        if (replacement) {
            replacement->Commit();
        }
    } catch (const TSystemError& error) {
        if (error.Action() == TFileAction::faRead && !inputIsFile) {
            throw CliFailure("die Standardeingabe kann nicht gelesen werden: " +
                             ToUtf8(SystemErrorText(error.Reason())));
        }
        if (!outputIsFile && error.Action() == TFileAction::faWrite) {
            throw CliFailure(StandardOutputFailure(error.Reason()));
        }
        throw UserFacingError(FileErrorText(
            error, {NameAsText(options.Input), options.Input, NameAsText(options.Output)}));
    }
    return 0;
}

} // namespace

int RunCrypt(bool encrypt, const TCryptOptions& options) {
    CheckFiles(options);
    TPasswordHolder password;
    ReadPassword(encrypt, options, password);
    password.Lock();
    // Also for standard streams, which do not go through the file operations.
    if (encrypt && !options.AllowLossyPassword && PasswordLosesCharacters(password.Text)) {
        throw CliFailure(LossyPasswordMessage());
    }
    const bool showProgress = options.Progress.value_or(IsTerminal(STDERR_FILENO));
    if (options.Input != StandardStream && options.Output != StandardStream &&
        QueryEntry(options.Input).Kind == TEntryKind::ekRegular) {
        return RunFiles(encrypt, options, password.Text, showProgress);
    }
    return RunStreams(encrypt, options, password.Text, showProgress);
}
