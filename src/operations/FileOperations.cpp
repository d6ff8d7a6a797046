#include "operations/FileOperations.h"

#include "operations/DecryptedContentCheck.h"
#include "operations/FileOperation.h"
#include "operations/OperationTexts.h"
#include "platform/Exception.h"
#include "platform/TextEncoding.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr std::int64_t NonceLength = 8;

std::int64_t SizeOf(const std::u16string& fileName) {
    struct stat info {};
    if (::stat(ToUtf8(fileName).c_str(), &info) != 0) {
        throw Exception(ToUtf8(UnreadableFileText(fileName, errno)));
    }
    return info.st_size;
}

// The format fixes the output's length. A write that failed unseen (say, the
// last buffer flushed when the file was closed) shows up here, before the
// incomplete output could replace anything.
void CheckLength(const std::u16string& output, std::int64_t expected) {
    if (SizeOf(output) != expected) {
        throw Exception(ToUtf8(IncompleteFileText(output)));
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
    return RunFileOperation(TFileDirection::fdEncrypt, APlainFileName, AEncryptetFileName, ADialogs,
                            [&](const std::u16string& plain, const std::u16string& encrypted) {
                                TCodecSession session(APassword);
                                session.SetProgress(AProgress);
                                session.SetCancelToken(ACancel);
                                session.EncryptFile(plain, encrypted);
                                CheckLength(encrypted, EncryptedLength(SizeOf(plain)));
                            });
}

bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& APassword, IMessageDialogs& ADialogs,
                 const TProgressCallback& AProgress, const TCancelToken* ACancel) {
    if (!ConfirmDecryptedContent(APlainFileName, AEncryptetFileName, APassword, ADialogs)) {
        return false;
    }
    return RunFileOperation(TFileDirection::fdDecrypt, APlainFileName, AEncryptetFileName, ADialogs,
                            [&](const std::u16string& plain, const std::u16string& encrypted) {
                                TCodecSession session(APassword);
                                session.SetProgress(AProgress);
                                session.SetCancelToken(ACancel);
                                session.DecryptFile(plain, encrypted);
                                CheckLength(plain, DecryptedLength(SizeOf(encrypted)));
                            });
}
