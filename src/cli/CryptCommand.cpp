#include "cli/Commands.h"

#include "cli/CliDialogs.h"
#include "cli/CliFailure.h"
#include "cli/Console.h"
#include "cli/PasswordInput.h"
#include "cli/ProgressMeter.h"
#include "cli/StandardOutput.h"
#include "operations/FileOperation.h"
#include "operations/OperationTexts.h"
#include "platform/MemoryLock.h"
#include "platform/PosixFiles.h"
#include "platform/PrivateFile.h"
#include "platform/ScopeExit.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <optional>
#include <unistd.h>

namespace zweifisch {

namespace {

constexpr const char* StandardStream = "-";

// File names travel through the operations as UTF-16 texts; a name that is
// not UTF-8 would not come back the same.
std::u16string NameAsText(const std::string& name) {
    std::u16string text = FromUtf8(name);
    if (ToUtf8(text) != name) {
        throw TCliFailure("Dateiname ist kein gültiges UTF-8: " + name);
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
        throw TUsageError(options.Input == StandardStream
                              ? "--password-file DATEI fehlt (die Standardeingabe ist EINGABE)"
                              : "--password-file DATEI fehlt (die Standardeingabe ist kein "
                                "Terminal, das Passwort kann nicht abgefragt werden)");
    }
}

// How INPUT is read: a regular file by name (the operation opens and checks
// it), or a stream the tool opens itself: standard input, a FIFO, a device.
struct TInput {
    std::u16string Name; // empty for standard input
    int Stream = -1;
    bool Owned = false;
};

TInput OpenInput(const std::string& input) {
    if (input == StandardStream) {
        return {{}, STDIN_FILENO, false};
    }
    const std::u16string name = NameAsText(input);
    switch (StatPath(input).Kind()) {
    case TEntryKind::ekDirectory:
        throw TCliFailure(ToUtf8(DirectoryText(name)));
    case TEntryKind::ekOther: {
        const int stream = OpenDescriptor(input, TOpenAccess::oaRead);
        if (stream < 0) {
            throw TCliFailure(ToUtf8(UnreadableFileText(name, LastSystemReason())));
        }
        return {name, stream, true};
    }
    case TEntryKind::ekMissing:
    case TEntryKind::ekRegular:
        break;
    }
    return {name, -1, false};
}

// The type the decrypted content should have: the output name's extension,
// or --type for standard output; none with --no-check.
std::optional<std::u16string> ExpectedType(const TCryptOptions& options) {
    if (options.NoCheck) {
        return std::u16string();
    }
    if (options.Output == StandardStream) {
        return options.Type ? FromUtf8(*options.Type) : std::u16string();
    }
    return std::nullopt;
}

} // namespace

int RunCrypt(TDirection direction, const TCryptOptions& options) {
    const TInput input = OpenInput(options.Input);
    const TScopeExit closeInput([&input] {
        if (input.Owned) {
            CloseDescriptor(input.Stream);
        }
    });
    const bool toStandardOutput = options.Output == StandardStream;
    TOperationRequest request;
    request.Direction = direction;
    request.Files = TFilePair::FromSourceAndTarget(
        direction, input.Name, toStandardOutput ? std::u16string() : NameAsText(options.Output));
    request.SourceStream = input.Stream;
    request.TargetIsStandardOutput = toStandardOutput;
    request.ExpectedType = ExpectedType(options);

    TPasswordHolder password;
    TCliDialogs dialogs(options.Force, options.NoCheck, options.AllowLossyPassword);
    const std::unique_ptr<TPreparedOperation> prepared = PrepareOperation(
        request,
        [&]() -> const std::u16string& {
            ReadPassword(direction == TDirection::Encrypt, options, password);
            password.Lock();
            return password.Text;
        },
        dialogs);
    if (prepared == nullptr) {
        if (!dialogs.HasReported()) {
            throw TCliFailure("Datei " + options.Output + " wurde nicht erstellt");
        }
        return 1;
    }
    TProgressMeter meter(options.Progress.value_or(IsTerminal(STDERR_FILENO)),
                         prepared->SourceSize());
    const bool done = prepared->Execute([&meter](std::int64_t done) { meter.Update(done); });
    meter.Finish();
    if (!done) {
        throw TCliFailure("Datei " + options.Output + " wurde nicht erstellt");
    }
    return 0;
}

} // namespace zweifisch
