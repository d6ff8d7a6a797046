/*
 * Carries out the encryption or decryption of one file. Each public function first runs a check
 * that can end the operation before any file is touched. TransformFile then hands RunFileOperation
 * a lambda that builds a codec session from the password, the progress callback and the cancel
 * token, transforms the source into the output, and compares the output's length with the one the
 * format fixes. EncryptedLength and DecryptedLength give that length by adding or removing the
 * 8-byte nonce.
 */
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
    // With a 100-byte plain source the encrypted output must be 108 bytes; at 107 this throws, and
    // the error leaves the transform lambda instead of a normal return.
    if (output.Size() != expected) {
        throw UserFacingError(IncompleteFileText(outputName));
    }
}

} // namespace

// An empty message gets no nonce: 0 stays 0, and 100 becomes 108.
std::int64_t EncryptedLength(std::int64_t plainLength) {
    return plainLength == 0 ? 0 : plainLength + NonceLength;
}

// Anything of nonce length or less decodes to nothing: 8 and 5 both give 0, and 108 gives 100.
std::int64_t DecryptedLength(std::int64_t cipherLength) {
    return cipherLength <= NonceLength ? 0 : cipherLength - NonceLength;
}

namespace {

// The codec's part of either operation: the frame hands it the open source
// and the new output, whichever way the operation goes.
bool TransformFile(TFileDirection direction, const std::u16string& plainFileName,
                   const std::u16string& encryptedFileName, const std::u16string& password,
                   IMessageDialogs& dialogs, const TProgressCallback& progress,
                   const TCancelToken* cancel) {
    const bool encrypting = direction == TFileDirection::fdEncrypt;
    // The incomplete-file message names the file being written: the encrypted name when
    // encrypting, the plain name when decrypting.
    const std::u16string& outputName = encrypting ? encryptedFileName : plainFileName;
    // The lambda captures the parameters by reference, so it is valid only while this call to
    // TransformFile runs.
    return RunFileOperation(direction, plainFileName, encryptedFileName, dialogs,
                            [&](TStream& source, TStream& output) {
                                TCodecSession session(password);
                                session.SetProgress(progress);
                                session.SetCancelToken(cancel);
                                session.Transform(direction, source, output);
                                // The expected length is derived from the source's size as the
                                // source reports it after the transform.
                                CheckLength(output,
                                            encrypting ? EncryptedLength(source.Size())
                                                       : DecryptedLength(source.Size()),
                                            outputName);
                            });
}

} // namespace

bool EncryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress, const TCancelToken* ACancel) {
    // A false answer returns false before TransformFile runs, so nothing is transformed.
    if (!ConsentToPassword(APassword, ADialogs)) {
        return false;
    }
    return TransformFile(TFileDirection::fdEncrypt, APlainFileName, AEncryptetFileName, APassword,
                         ADialogs, AProgress, ACancel);
}

bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress, const TCancelToken* ACancel) {
    // The decryption check gets both names and the password; false returns before TransformFile
    // runs.
    if (!ConfirmDecryptedContent(APlainFileName, AEncryptetFileName, APassword, ADialogs)) {
        return false;
    }
    return TransformFile(TFileDirection::fdDecrypt, APlainFileName, AEncryptetFileName, APassword,
                         ADialogs, AProgress, ACancel);
}
