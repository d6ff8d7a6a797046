#include "operations/DecryptedContentCheck.h"

#include "operations/CodecSession.h"
#include "platform/MemoryStream.h"

#include <algorithm>

namespace zweifisch {

namespace {

constexpr std::size_t NonceLength = 8;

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

} // namespace zweifisch
