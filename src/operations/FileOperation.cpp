#include "operations/FileOperation.h"

#include "operations/AtomicReplacement.h"
#include "operations/DecryptedContentCheck.h"
#include "operations/FileChecks.h"
#include "operations/FileErrors.h"
#include "operations/LossyPassword.h"
#include "operations/OperationTexts.h"
#include "operations/Plausibility.h"
#include "operations/UserFacingError.h"
#include "operations/WatchedSource.h"
#include "platform/DescriptorReadStream.h"
#include "platform/DescriptorWriteStream.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"
#include "platform/PrivateFile.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"

namespace zweifisch {

namespace {

constexpr std::int64_t NonceLength = 8;
constexpr int StandardOutputDescriptor = 1;
// A stream counts as a file made with these bits.
constexpr unsigned StreamSourceMode = 0666U;
// Decrypted content is what the encryption protected: only its owner reads
// a new plain file, however open the encrypted one was.
constexpr unsigned NewPlainFileMode = 0600U;

} // namespace

bool RunOperation(TDirection direction, const TFilePair& files, const std::u16string& password,
                  IMessageDialogs& dialogs, const TProgressCallback& progress,
                  const TCancelToken* cancel) {
    TOperationRequest request;
    request.Direction = direction;
    request.Files = files;
    return RunOperation(request, password, dialogs, progress, cancel);
}

std::int64_t EncryptedLength(std::int64_t plainLength) {
    return plainLength == 0 ? 0 : plainLength + NonceLength;
}

std::int64_t DecryptedLength(std::int64_t cipherLength) {
    return cipherLength <= NonceLength ? 0 : cipherLength - NonceLength;
}

struct TPreparedOperation::TState {
    TOperationRequest Request;
    TOperationFiles Files;
    const std::u16string* Password = nullptr;
    std::unique_ptr<TDescriptorReadStream> Source;
    // A source file opened by name, held to what it was when it was opened.
    std::unique_ptr<TWatchedSource> Watched;
    bool MayReplace = false;
    unsigned NewFileMode = 0;
    bool Executed = false;
};

TPreparedOperation::TPreparedOperation(std::unique_ptr<TState> state)
    : FState(std::move(state)), FSourceSize(FState->Source->Size()) {}

TPreparedOperation::~TPreparedOperation() = default;

namespace {

// The source opened for reading, or the refusal's text. Non-blocking: a name
// that turned into a FIFO since it was checked must not wait for a writer.
std::u16string OpenSource(const TOperationRequest& request, TOperationFiles& files,
                          std::unique_ptr<TDescriptorReadStream>& source) {
    if (request.SourceStream >= 0) {
        source =
            std::make_unique<TDescriptorReadStream>(request.SourceStream, files.SourcePath, false);
        return {};
    }
    if (std::u16string refusal = NameRefusalText(files.Source); !refusal.empty()) {
        return refusal;
    }
    const TEntryKind kind = StatPath(files.SourcePath).Kind();
    if (kind == TEntryKind::ekMissing || kind == TEntryKind::ekDirectory) {
        return MissingFileText(files.Source);
    }
    if (kind == TEntryKind::ekOther) {
        return NotRegularFileText(files.Source);
    }
    const int descriptor = OpenDescriptor(files.SourcePath, TOpenAccess::oaReadNonBlocking);
    if (descriptor < 0) {
        return UnreadableFileText(files.Source, LastSystemReason());
    }
    source = std::make_unique<TDescriptorReadStream>(descriptor, files.SourcePath, true);
    if (!StatDescriptor(descriptor).IsRegular) {
        return NotRegularFileText(files.Source);
    }
    return {};
}

// What refuses the target; empty when it may be written.
std::u16string TargetRefusal(const TOperationRequest& request, const TOperationFiles& files,
                             const TDescriptorReadStream& source) {
    if (request.TargetIsStandardOutput) {
        // Writing into the file being read would feed the output back in.
        const TFileStatus output = StatDescriptor(StandardOutputDescriptor);
        if (output.IsRegular && output.SameEntryAs(StatDescriptor(source.Descriptor()))) {
            return files.Source.empty() ? StandardStreamsSameFileText()
                                        : SameFileText(files.Source);
        }
        return {};
    }
    const std::string targetName = ToUtf8(files.Target);
    // Writing a file onto itself would destroy it before it is read.
    if (StatDescriptor(source.Descriptor()).SameEntryAs(StatPath(targetName))) {
        return SameFileText(files.Target);
    }
    if (std::u16string refusal = TargetRefusalText(files.Target); !refusal.empty()) {
        return refusal;
    }
    // A link a stranger planted in a shared folder is refused before anyone
    // is asked whether to replace what it names.
    if (const std::string link = UnfollowableLink(targetName); !link.empty()) {
        return ForeignLinkText(FromUtf8(link));
    }
    if (InspectTarget(targetName) == TTargetState::tsNotRegular) {
        return NotRegularFileText(files.Target);
    }
    return {};
}

// Decrypting: whether the content the password gives fits the type expected
// of it, judged from the source's head; the head stays for the work.
bool ContentAccepted(const TPreparedOperation::TState& state, IMessageDialogs& dialogs) {
    const TOperationRequest& request = state.Request;
    const std::u16string type = request.ExpectedType.value_or(ExtensionOf(request.Files.Plain));
    if (!IsCheckedExtension(type)) {
        return true;
    }
    const TBytes& head = state.Source->Peek(CheckedCipherLength);
    const std::int64_t size = state.Source->Size();
    const bool complete = head.size() < CheckedCipherLength ||
                          (size >= 0 && size <= static_cast<std::int64_t>(head.size()));
    if (JudgeDecryptedHead(type, head.data(), head.size(), complete, *state.Password) !=
        TContentVerdict::cvDoesNotFit) {
        return true;
    }
    return dialogs.ConfirmImplausibleContent(type);
}

// False when the operation ends there.
bool AskAndCheck(TPreparedOperation::TState& state, const TPasswordSource& passwordSource,
                 IMessageDialogs& dialogs) {
    const TOperationRequest& request = state.Request;
    const TOperationFiles& files = state.Files;
    if (std::u16string refusal = OpenSource(request, state.Files, state.Source); !refusal.empty()) {
        dialogs.ShowError(refusal);
        return false;
    }
    if (request.SourceStream < 0) {
        state.Watched =
            std::make_unique<TWatchedSource>(*state.Source, files.SourcePath, files.Source);
    }
    if (std::u16string refusal = TargetRefusal(request, files, *state.Source); !refusal.empty()) {
        dialogs.ShowError(refusal);
        return false;
    }
    const std::u16string& password = passwordSource();
    if (password.empty()) {
        dialogs.ShowError(EmptyPasswordText());
        return false;
    }
    state.Password = &password;
    if (request.Direction == TDirection::Encrypt && PasswordLosesCharacters(password) &&
        !dialogs.ConfirmLossyPassword(LossyPasswordQuestion(password))) {
        return false;
    }
    if (request.Direction == TDirection::Decrypt && !ContentAccepted(state, dialogs)) {
        return false;
    }
    if (!request.TargetIsStandardOutput &&
        InspectTarget(ToUtf8(files.Target)) == TTargetState::tsExisting) {
        if (!dialogs.ConfirmReplace(files.Target)) {
            return false;
        }
        state.MayReplace = true;
    }
    const unsigned sourceMode = request.SourceStream >= 0
                                    ? StreamSourceMode
                                    : StatDescriptor(state.Source->Descriptor()).Mode;
    state.NewFileMode =
        request.Direction == TDirection::Encrypt ? NewFileMode(sourceMode) : NewPlainFileMode;
    return true;
}

// The message for a system error met on the operation's files; the standard
// streams are named as such.
TUserFacingError FileFailure(const TSystemError& error, const TOperationRequest& request,
                             const TOperationFiles& files) {
    const bool reading = error.Action() == TFileAction::faRead;
    if (reading && request.SourceStream >= 0 && files.Source.empty()) {
        return TUserFacingError(StandardInputUnreadableText(error.Reason()));
    }
    if (!reading && request.TargetIsStandardOutput) {
        return TUserFacingError(StandardOutputUnwritableText(error.Reason()));
    }
    return TUserFacingError(FileErrorText(error, files));
}

// What the work reads: the watched source file, or the stream as it is.
TStream& Input(const TPreparedOperation::TState& state) {
    return state.Watched ? static_cast<TStream&>(*state.Watched) : *state.Source;
}

// The codec's part: the whole source into Output.
void Transform(const TPreparedOperation::TState& state, TStream& output,
               const TProgressCallback& progress, const TCancelToken* cancel) {
    TCodecSession session(*state.Password);
    session.SetProgress(progress);
    session.SetCancelToken(cancel);
    const TDirection direction = state.Request.Direction;
    const std::int64_t taken = session.Transform(direction, Input(state), output);
    // The format fixes the output's length. A run that stopped short without
    // an error must never pass for a complete one.
    const std::int64_t expected =
        direction == TDirection::Encrypt ? EncryptedLength(taken) : DecryptedLength(taken);
    if (output.Size() != expected) {
        throw TUserFacingError(IncompleteFileText(state.Files.Target));
    }
}

} // namespace

std::unique_ptr<TPreparedOperation> PrepareOperation(const TOperationRequest& request,
                                                     const TPasswordSource& password,
                                                     IMessageDialogs& dialogs) {
    const TDirection direction = request.Direction;
    auto state = std::make_unique<TPreparedOperation::TState>();
    state->Request = request;
    state->Files = {request.Files.Source(direction), ToUtf8(request.Files.Source(direction)),
                    request.Files.Target(direction)};
    try {
        if (!AskAndCheck(*state, password, dialogs)) {
            return nullptr;
        }
    } catch (const TSystemError& error) {
        throw FileFailure(error, request, state->Files);
    }
    return std::unique_ptr<TPreparedOperation>(new TPreparedOperation(std::move(state)));
}

std::unique_ptr<TPreparedOperation> PrepareOperation(const TOperationRequest& request,
                                                     const std::u16string& password,
                                                     IMessageDialogs& dialogs) {
    return PrepareOperation(
        request, [&password]() -> const std::u16string& { return password; }, dialogs);
}

bool TPreparedOperation::Execute(const TProgressCallback& progress, const TCancelToken* cancel) {
    TState& state = *FState;
    if (state.Executed) {
        throw std::logic_error("TPreparedOperation::Execute runs once");
    }
    state.Executed = true;
    const TOperationRequest& request = state.Request;
    const std::string targetName = ToUtf8(state.Files.Target);
    try {
        std::optional<TAtomicReplacement> replacement;
        int descriptor = StandardOutputDescriptor;
        if (!request.TargetIsStandardOutput) {
            replacement.emplace(targetName, state.MayReplace, state.NewFileMode);
            descriptor = replacement->Descriptor();
        }
        TDescriptorWriteStream output(descriptor, targetName);
        if (replacement) {
            // The private file is the program's alone and is read by nobody
            // before it is in place.
            output.AllowDirectWrites();
        }
        if (request.Transform) {
            request.Transform(Input(state), output);
        } else {
            Transform(state, output, progress, cancel);
        }
        output.Flush();
        if (state.Watched) {
            state.Watched->ConfirmUnchanged();
        }
        if (replacement) {
            replacement->Commit();
        }
    } catch (const TSystemError& error) {
        throw FileFailure(error, request, state.Files);
    }
    return request.TargetIsStandardOutput || StatPath(targetName).Kind() == TEntryKind::ekRegular;
}

bool RunOperation(const TOperationRequest& request, const std::u16string& password,
                  IMessageDialogs& dialogs, const TProgressCallback& progress,
                  const TCancelToken* cancel) {
    const std::unique_ptr<TPreparedOperation> prepared =
        PrepareOperation(request, password, dialogs);
    return prepared != nullptr && prepared->Execute(progress, cancel);
}

} // namespace zweifisch
