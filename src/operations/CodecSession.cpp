#include "operations/CodecSession.h"

#include "cryptography/BulkCbcMessage.h"
#include "cryptography/HelperThread.h"
#include "operations/CancelToken.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"

#include "algorithms/BulkBlocks.h"
#include "cryptography/Codec.h"
#include "cryptography/CryptographicLibrary.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace zweifisch {

namespace {
static_assert(TPipelineBuffer::Headroom >= TBulkCbcMessage::Headroom);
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
        throw TCancelledError();
    }
}

void TCodecSession::ThrowIfCancelled() const {
    if (FCancel != nullptr && FCancel->IsCancelled()) {
        throw TCancelledError();
    }
}

void TCodecSession::Report(std::int64_t done) const {
    if (FProgress) {
        FProgress(done);
    }
}

std::int64_t TCodecSession::Transform(TDirection direction, TStream& source, TStream& output) {
    ThrowIfCancelled();
    // The nonce comes before the ciphertext: encryption moves every byte on
    // by its length, decryption back.
    const auto nonce = static_cast<std::int64_t>(TBulkCbcMessage::NonceBytes);
    TStreamPipeline pipeline(source, output, FShape,
                             direction == TDirection::Encrypt ? nonce : -nonce);
    // Until the first buffer is in, nothing is done yet.
    TPipelineBuffer& first = pipeline.Next([this] {
        ThrowIfCancelled();
        Report(0);
    });
    if (first.Last) {
        TransformInOnePiece(direction, first, output);
        return static_cast<std::int64_t>(first.Length);
    }
    return TransformInBulk(direction, pipeline, &first, output);
}

// A message that fits in one buffer goes the codec's own way, with its rules
// for messages shorter than a block; nothing has been handed to the pipeline
// for writing, so this thread is the only writer.
void TCodecSession::TransformInOnePiece(TDirection direction, const TPipelineBuffer& buffer,
                                        TStream& output) {
    const auto length = static_cast<std::int64_t>(buffer.Length);
    if (direction == TDirection::Encrypt) {
        BeginEncrypt(output);
        Encrypt(buffer.Data(), length);
        EndEncrypt();
    } else {
        BeginDecrypt(output);
        Decrypt(buffer.Data(), length);
        EndDecrypt();
    }
}

std::int64_t TCodecSession::TransformInBulk(TDirection direction, TStreamPipeline& pipeline,
                                            TPipelineBuffer* buffer, TStream& output) {
    std::int64_t done = 0;
    const auto idle = [this, &done] {
        ThrowIfCancelled();
        Report(done);
    };
    const bool encrypting = direction == TDirection::Encrypt;
    TSymetricKey* key = FCodec->Key();
    std::shared_ptr<IBlockCodec> codec;
    if (key != nullptr) {
        codec = FLibrary->BlockCipherIntfc(BlockCipherId)->MakeBlockCodec(*key);
    }
    auto* cbc = dynamic_cast<IBlockCodecCbc*>(codec.get());
    // Decryption shares each run with a second core where there is one.
    std::optional<THelperThread> helper;
    if (cbc != nullptr && !encrypting && std::thread::hardware_concurrency() > 1) {
        helper.emplace();
    }
    std::optional<TBulkCbcMessage> message;
    if (cbc != nullptr) {
        message.emplace(*cbc, direction, helper ? &*helper : nullptr);
    } else {
        // No key (the codec says why) or no bulk routine: the codec does the
        // work piece by piece and writes on this thread.
        encrypting ? BeginEncrypt(output) : BeginDecrypt(output);
    }
    // A finished buffer goes to the writer once the next one is under way,
    // so that the writer's turn comes while both cores are busy.
    TPipelineBuffer* finished = nullptr;
    const std::function<void()> emitFinished = [&pipeline, &finished] {
        if (finished != nullptr) {
            pipeline.Emit(*std::exchange(finished, nullptr));
        }
    };
    for (;;) {
        if (message) {
            message->Process(buffer->Data(), buffer->Length, buffer->Last, buffer->Out,
                             buffer->OutLength, emitFinished);
            emitFinished(); // a no-op unless the buffer had no blocks to run
        } else {
            emitFinished();
            const auto length = static_cast<std::int64_t>(buffer->Length);
            encrypting ? Encrypt(buffer->Data(), length) : Decrypt(buffer->Data(), length);
            buffer->OutLength = 0;
        }
        done += static_cast<std::int64_t>(buffer->Length);
        finished = buffer;
        ThrowIfCancelled();
        Report(done);
        if (finished->Last) {
            break;
        }
        buffer = &pipeline.Next(idle);
    }
    emitFinished();
    if (!message) {
        encrypting ? EndEncrypt() : EndDecrypt();
    }
    pipeline.Finish(idle);
    // A cancel request after the last buffer still counts.
    ThrowIfCancelled();
    return done;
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

} // namespace zweifisch
