#include "operations/DecryptedContentCheck.h"

#include "operations/CodecSession.h"
#include "platform/Bytes.h"
#include "platform/MemoryStream.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace {

constexpr std::size_t NonceLength = 8;

// Closes a descriptor on every path.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : FDescriptor(descriptor) {}
    ~TDescriptor() {
        if (FDescriptor >= 0) {
            CloseDescriptor(FDescriptor);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FDescriptor; }

private:
    int FDescriptor;
};

// The first bytes of a regular file, at most CheckedCipherLength; complete
// when they are all of it. False when the file cannot be read.
bool ReadHead(const std::string& name, TBytes& head, bool& complete) {
    // Non-blocking: opening a FIFO must not wait for a writer.
    TDescriptor file(OpenDescriptor(name, TOpenAccess::oaReadNonBlocking));
    if (file.Get() < 0) {
        return false;
    }
    const TFileStatus status = StatDescriptor(file.Get());
    if (!status.IsRegular) {
        return false;
    }
    head.resize(CheckedCipherLength);
    const std::int64_t filled = ReadFully(file.Get(), head.data(), head.size());
    if (filled < 0) {
        return false;
    }
    head.resize(static_cast<std::size_t>(filled));
    complete = head.size() < CheckedCipherLength || status.Size <= filled;
    return true;
}

} // namespace

TContentVerdict JudgeDecryptedHead(const std::u16string& extension, const std::uint8_t* cipherHead,
                                   std::size_t length, bool complete,
                                   const std::u16string& password) {
    // Without a byte of content there is nothing to judge; an empty password
    // is refused by the operation itself.
    if (!IsCheckedExtension(extension) || length <= NonceLength || password.empty()) {
        return TContentVerdict::cvUnchecked;
    }
    length = std::min(length, CheckedCipherLength);
    TMemoryStream plain; // wipes its block when it dies
    TCodecSession session(password);
    session.BeginDecrypt(plain);
    session.Decrypt(cipherHead, static_cast<std::int64_t>(length));
    session.EndDecrypt();
    const std::size_t usable =
        std::min(static_cast<std::size_t>(plain.Size()), CheckedContentLength);
    // A cut-off piece is whole up to CheckedContentLength only.
    const bool wholeContent = complete && usable == static_cast<std::size_t>(plain.Size());
    return JudgeContent(extension, plain.Memory(), usable, wholeContent);
}

bool ConfirmDecryptedContent(const std::u16string& plainFileName,
                             const std::u16string& encryptedFileName,
                             const std::u16string& password, IMessageDialogs& dialogs) {
    const std::u16string extension = ExtensionOf(plainFileName);
    if (!IsCheckedExtension(extension)) {
        return true;
    }
    TBytes head;
    bool complete = false;
    if (!ReadHead(ToUtf8(encryptedFileName), head, complete)) {
        return true;
    }
    if (JudgeDecryptedHead(extension, head.data(), head.size(), complete, password) !=
        TContentVerdict::cvDoesNotFit) {
        return true;
    }
    return dialogs.ConfirmImplausibleContent(extension);
}
