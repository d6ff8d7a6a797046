#pragma once

#include "operations/CancelToken.h"
#include "operations/CodecSession.h"
#include "operations/FilePair.h"
#include "operations/IMessageDialogs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zweifisch {

// One encryption or decryption, shared by the window and the command-line
// tool. It is done in two steps, so that every question comes before the
// long work starts:
//
// PrepareOperation, where the dialogs live, in this order:
//  1. the source: a missing one gets "Datei NAME existiert nicht!", one that
//     is no regular file "Datei NAME ist keine gewöhnliche Datei!" (unless
//     the caller hands an open stream: standard input, a FIFO), an unreadable
//     one says why;
//  2. the target: one that is the source itself (also through a link or
//     another spelling of the path) is refused, and so is one that is no
//     regular file (a folder, device, FIFO or socket, also behind a link),
//     a name ending in a path separator and a name too long for the file
//     system;
//  3. the password is taken (the command line reads or asks for it only
//     now), and an empty one is refused;
//  4. encrypting: a password that loses characters in the code page is used
//     only after ConfirmLossyPassword;
//  5. decrypting: the head of the source is decrypted in memory and judged
//     against the type the plain file's extension names; content that does
//     not fit is decrypted only after ConfirmImplausibleContent;
//  6. an existing target is replaced only after ConfirmReplace.
// Each refusal is shown with ShowError; a refusal or a "Nein" ends the
// operation there, with nothing touched.
//
// TPreparedOperation::Execute then does the work without any dialog,
// reporting progress and stopping on cancel (TCancelledError). The output is
// written privately in the target's folder, only through the descriptor that
// made it, and gets the target's name only once it is complete and on the
// disk: a failure or a cancelled run leaves nothing and keeps an old target
// as it was. Without consent to replace, a file that appears under the
// target's name meanwhile is not replaced ("ist bereits vorhanden"). A source
// file that changes while it is read (shrinks, grows, is written to or is
// replaced under its name) ends the work with SourceChangedError naming the
// source, and nothing is published. A new
// encrypted file gets the source's permission bits less the umask (0666 for
// a stream); a new decrypted file is private to its owner (0600); a replaced
// file keeps its own. Failures come out as TUserFacingError naming the user's
// files as typed.

class TStream;

// The cryptographic work between the source (read from its position) and
// the output; tests put a stand-in for the codec session here.
using TFileTransform = std::function<void(TStream& source, TStream& output)>;

// What the caller asks for.
struct TOperationRequest {
    TDirection Direction = TDirection::Encrypt;
    // The files as the user typed them; for a side that is a stream, the
    // name its messages use.
    TFilePair Files;
    // An open descriptor to read instead of opening the source by name
    // (standard input, a FIFO, a device); it stays open. -1: open the file.
    int SourceStream = -1;
    // Write to standard output instead of the target file.
    bool TargetIsStandardOutput = false;
    // The extension (".pdf") the decrypted content is judged against; by
    // default the plain file's. Empty: no check.
    std::optional<std::u16string> ExpectedType;
    // Empty: the codec session, with the length the format fixes checked.
    TFileTransform Transform;
};

class TPreparedOperation;

// Hands over the password when the preparation needs it; the text must
// outlive the prepared operation. May throw to end the operation.
using TPasswordSource = std::function<const std::u16string&()>;

// The refusals and questions, in the order above. Null when the operation
// ends there (the dialogs have said why).
std::unique_ptr<TPreparedOperation> PrepareOperation(const TOperationRequest& request,
                                                     const TPasswordSource& password,
                                                     IMessageDialogs& dialogs);
// The same with a password at hand; it must outlive the result.
std::unique_ptr<TPreparedOperation> PrepareOperation(const TOperationRequest& request,
                                                     const std::u16string& password,
                                                     IMessageDialogs& dialogs);

class TPreparedOperation {
public:
    // What the preparation found out; only the frame looks inside.
    struct TState;

    ~TPreparedOperation();
    TPreparedOperation(const TPreparedOperation&) = delete;
    TPreparedOperation& operator=(const TPreparedOperation&) = delete;

    // The source's length in bytes; -1 when it is a stream of unknown length.
    [[nodiscard]] std::int64_t SourceSize() const { return FSourceSize; }

    // The work: no dialogs. Progress hears the source bytes taken in; once
    // Cancel is cancelled the work stops and throws CancelledError. True
    // when the target exists afterwards. Runs once.
    bool Execute(const TProgressCallback& progress = {}, const TCancelToken* cancel = nullptr);

private:
    friend std::unique_ptr<TPreparedOperation>
    PrepareOperation(const TOperationRequest&, const TPasswordSource&, IMessageDialogs&);
    explicit TPreparedOperation(std::unique_ptr<TState> state);

    std::unique_ptr<TState> FState;
    std::int64_t FSourceSize = -1;
};

// Both steps at once, for callers that have no thread of their own to hand
// the work to. False when the preparation ended the operation.
bool RunOperation(const TOperationRequest& request, const std::u16string& password,
                  IMessageDialogs& dialogs, const TProgressCallback& progress = {},
                  const TCancelToken* cancel = nullptr);

// The same for two files named as typed, the usual case.
bool RunOperation(TDirection direction, const TFilePair& files, const std::u16string& password,
                  IMessageDialogs& dialogs, const TProgressCallback& progress = {},
                  const TCancelToken* cancel = nullptr);

// The length of the encrypted form of PlainLength bytes, and the length of
// the plain form of CipherLength bytes: the 8-byte nonce comes on top of any
// non-empty message.
std::int64_t EncryptedLength(std::int64_t plainLength);
std::int64_t DecryptedLength(std::int64_t cipherLength);

} // namespace zweifisch
