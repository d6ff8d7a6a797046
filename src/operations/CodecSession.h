#pragma once

#include "algorithms/Direction.h"
#include "operations/StreamPipeline.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zweifisch {

class TCancelToken;
class TCodec;
class TCryptographicLibrary;
class TStream;

// Called with the number of bytes taken in so far.
using TProgressCallback = std::function<void(std::int64_t bytesDone)>;

// The registry and the codec of one file operation, set up as every
// operation does: Twofish in CBC behind the stream-to-block adapter, the key
// made from the password. The codec is freed before the registry, also when
// a step fails.
class TCodecSession {
public:
    static constexpr const char16_t* StreamCipherId = u"native.StreamToBlock";
    static constexpr const char16_t* BlockCipherId = u"native.Twofish";
    static constexpr const char16_t* ChainModeId = u"native.CBC";

    explicit TCodecSession(const std::u16string& password);
    ~TCodecSession();

    TCodecSession(const TCodecSession&) = delete;
    TCodecSession& operator=(const TCodecSession&) = delete;

    void SetProgress(TProgressCallback progress);
    // The work stops soon after Cancel is cancelled, and the step under way
    // throws CancelledError. The token must outlive
    // the session's work; none: the work runs to its end.
    void SetCancelToken(const TCancelToken* cancel);

    // The whole source, read from its position to its end, into output at
    // its position; returns the number of source bytes taken in.
    // The streams are open already: the operation chose and checked them.
    // A second thread reads ahead and writes behind in buffers of a
    // mebibyte, whole runs of blocks go to the cipher at once, and decryption
    // shares each run with a second core. Memory stays the same whatever the
    // size. Progress counts source bytes taken in and is reported at least
    // every 0.2 s; a cancel request is answered within 0.2 s with the
    // cancelled error. Output may keep bytes buffered: the caller flushes it.
    std::int64_t Transform(TDirection direction, TStream& source, TStream& output);
    // The buffers Transform uses; tests make them small.
    void SetPipelineShape(const TPipelineShape& shape) { FShape = shape; }

    // A message fed piece by piece into Output, for data of unknown length.
    void BeginEncrypt(TStream& cipherText);
    void Encrypt(const std::uint8_t* plainText, std::int64_t length);
    void EndEncrypt();
    void BeginDecrypt(TStream& plainText);
    void Decrypt(const std::uint8_t* cipherText, std::int64_t length);
    void EndDecrypt();

private:
    void CheckNotAborted() const;
    void ThrowIfCancelled() const;
    void Report(std::int64_t done) const;
    void TransformInOnePiece(TDirection direction, const TPipelineBuffer& buffer, TStream& output);
    std::int64_t TransformInBulk(TDirection direction, TStreamPipeline& pipeline,
                                 TPipelineBuffer* buffer, TStream& output);
    void UpdateProgressHandler();

    std::unique_ptr<TCryptographicLibrary> FLibrary;
    std::unique_ptr<TCodec> FCodec;
    TProgressCallback FProgress;
    const TCancelToken* FCancel = nullptr;
    TPipelineShape FShape;
};

} // namespace zweifisch
