#include "operations/CodecSession.h"

#include "operations/CancelToken.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"

#include "cryptography/Codec.h"
#include "cryptography/CryptographicLibrary.h"

#include <algorithm>

namespace {
// The codec takes lengths as int.
constexpr std::int64_t MaxPiece = 1 << 30;
} // namespace

TCodecSession::TCodecSession(const std::u16string& password)
    : FLibrary(std::make_unique<TCryptographicLibrary>()), FCodec(std::make_unique<TCodec>()) {
    FCodec->SetCryptoLibrary(FLibrary.get());
    FCodec->SetStreamCipherId(StreamCipherId);
    FCodec->SetBlockCipherId(BlockCipherId);
    FCodec->SetChainModeId(ChainModeId);
    FCodec->Reset();
    FCodec->SetPassword(password);
}

TCodecSession::~TCodecSession() {
    // The codec goes first: it is bound to the registry.
    FCodec.reset();
    FLibrary.reset();
}

void TCodecSession::SetProgress(TProgressCallback progress) {
    FProgress = std::move(progress);
    UpdateProgressHandler();
}

void TCodecSession::SetCancelToken(const TCancelToken* cancel) {
    FCancel = cancel;
    UpdateProgressHandler();
}

// The codec asks its progress handler after every piece whether to go on:
// that is where a cancel request stops it.
void TCodecSession::UpdateProgressHandler() {
    if (!FProgress && FCancel == nullptr) {
        FCodec->SetOnProgress({});
        return;
    }
    FCodec->SetOnProgress([this](IInterface* /*sender*/, std::int64_t done) {
        if (FProgress) {
            FProgress(done);
        }
        return FCancel == nullptr || !FCancel->IsCancelled();
    });
}

// A run that was stopped through the progress callback returns normally but
// leaves an output without its closing part: never take that for success. A
// cancel request that comes after the last piece still counts: the output is
// not put in place.
void TCodecSession::CheckNotAborted() const {
    if (FCodec->isUserAborted() || (FCancel != nullptr && FCancel->IsCancelled())) {
        throw UserFacingError(CancelledText());
    }
}

void TCodecSession::Transform(TFileDirection direction, TStream& source, TStream& output) {
    if (direction == TFileDirection::fdEncrypt) {
        FCodec->EncryptStream(source, output);
    } else {
        FCodec->DecryptStream(output, source);
    }
    CheckNotAborted();
}

void TCodecSession::BeginEncrypt(TStream& cipherText) {
    FCodec->Begin_EncryptMemory(cipherText);
}

void TCodecSession::Encrypt(const std::uint8_t* plainText, std::int64_t length) {
    for (std::int64_t done = 0; done < length; done += MaxPiece) {
        FCodec->EncryptMemory(plainText + done,
                              static_cast<int>(std::min(MaxPiece, length - done)));
    }
    CheckNotAborted();
}

void TCodecSession::EndEncrypt() {
    FCodec->End_EncryptMemory();
    CheckNotAborted();
}

void TCodecSession::BeginDecrypt(TStream& plainText) {
    FCodec->Begin_DecryptMemory(plainText);
}

void TCodecSession::Decrypt(const std::uint8_t* cipherText, std::int64_t length) {
    for (std::int64_t done = 0; done < length; done += MaxPiece) {
        FCodec->DecryptMemory(cipherText + done,
                              static_cast<int>(std::min(MaxPiece, length - done)));
    }
    CheckNotAborted();
}

void TCodecSession::EndDecrypt() {
    FCodec->End_DecryptMemory();
    CheckNotAborted();
}
