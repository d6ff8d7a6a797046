// The codec's stream path: any bytes decrypt without a fault, and the same
// bytes give the same result through the buffered pipeline (small buffers
// of a shape the input chooses) and through the codec piece by piece, as
// standard input takes them. Encrypting them and decrypting the result
// gives them back.
#include "operations/CodecSession.h"
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zweifisch {

namespace {

const std::u16string Password = u"Fuzz-Passwort";

std::string Contents(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<std::size_t>(stream.Size()));
}

std::string ThroughPipeline(TDirection direction, const std::uint8_t* data, std::size_t size,
                            const TPipelineShape& shape) {
    TMemoryStream source;
    source.WriteBuffer(data, static_cast<std::int64_t>(size));
    source.SetPosition(0); // the transform reads from the position on
    TMemoryStream output;
    TCodecSession session(Password);
    session.SetPipelineShape(shape);
    session.Transform(direction, source, output);
    return Contents(output);
}

std::string InPieces(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    TMemoryStream output;
    TCodecSession session(Password);
    session.BeginDecrypt(output);
    for (std::size_t done = 0; done < size; done += piece) {
        session.Decrypt(data + done, static_cast<std::int64_t>(std::min(piece, size - done)));
    }
    session.EndDecrypt();
    return Contents(output);
}

} // namespace

} // namespace zweifisch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zweifisch;
    // Longer inputs only add buffers for the pipeline's threads to hand over
    // (each a wait), not new paths: a few hundred bytes cross every boundary.
    if (size < 2 || size > 600) {
        return 0;
    }
    // The first two bytes choose the buffer size (1 to 128 bytes) and the
    // size of the pieces (1 to 256 bytes).
    const TPipelineShape shape{static_cast<std::size_t>(data[0] % 128) + 1, 2 + data[0] / 128};
    const std::size_t piece = static_cast<std::size_t>(data[1]) + 1;
    data += 2;
    size -= 2;
    const std::string plain = ThroughPipeline(TDirection::Decrypt, data, size, shape);
    if (plain != InPieces(data, size, piece)) {
        std::abort();
    }
    const std::string cipher = ThroughPipeline(TDirection::Encrypt, data, size, shape);
    const std::string back =
        ThroughPipeline(TDirection::Decrypt, reinterpret_cast<const std::uint8_t*>(cipher.data()),
                        cipher.size(), shape);
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) {
        std::abort();
    }
    return 0;
}
