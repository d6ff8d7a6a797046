#include "operations/FileOperations.h"

#include "operations/DecryptedContentCheck.h"
#include "operations/FileOperation.h"
#include "operations/LossyPassword.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/Stream.h"

namespace {

constexpr std::int64_t NonceLength = 8;

// The format fixes the output's length. A run that stopped short without an
// error must never pass for a complete one and replace anything.
void CheckLength(TStream& output, std::int64_t expected, const std::u16string& outputName) {
    if (output.Size() != expected) {
        throw UserFacingError(IncompleteFileText(outputName));
    }
}

} // namespace

std::int64_t EncryptedLength(std::int64_t plainLength) {
    return plainLength == 0 ? 0 : plainLength + NonceLength;
}

std::int64_t DecryptedLength(std::int64_t cipherLength) {
    return cipherLength <= NonceLength ? 0 : cipherLength - NonceLength;
}

bool EncryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress, const TCancelToken* ACancel) {
    if (!ConsentToPassword(APassword, ADialogs)) {
        return false;
    }
    return RunFileOperation(TFileDirection::fdEncrypt, APlainFileName, AEncryptetFileName, ADialogs,
                            [&](TStream& plain, TStream& encrypted) {
                                TCodecSession session(APassword);
                                session.SetProgress(AProgress);
                                session.SetCancelToken(ACancel);
                                session.Transform(TFileDirection::fdEncrypt, plain, encrypted);
                                CheckLength(encrypted, EncryptedLength(plain.Size()),
                                            AEncryptetFileName);
                            });
}

bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress, const TCancelToken* ACancel) {
    if (!ConfirmDecryptedContent(APlainFileName, AEncryptetFileName, APassword, ADialogs)) {
        return false;
    }
    return RunFileOperation(TFileDirection::fdDecrypt, APlainFileName, AEncryptetFileName, ADialogs,
                            [&](TStream& encrypted, TStream& plain) {
                                TCodecSession session(APassword);
                                session.SetProgress(AProgress);
                                session.SetCancelToken(ACancel);
                                session.Transform(TFileDirection::fdDecrypt, encrypted, plain);
                                CheckLength(plain, DecryptedLength(encrypted.Size()),
                                            APlainFileName);
                            });
}
