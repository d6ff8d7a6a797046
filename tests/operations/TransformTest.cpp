// The whole-message transform with its read-ahead and write-behind pipeline,
// against the independent computation of the format: buffers made small so
// that every way a message can end relative to a buffer is reached, sources
// that hand out short pieces, a run split across two threads, and the ways a
// run can stop early (cancel, a failing write).
#include "algorithms/Direction.h"
#include "operations/CancelToken.h"
#include "operations/CodecSession.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"

#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/TextEncoding.h"
#include "support/FormatReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

const std::u16string Password = u"Schlüssel";

reference::Bytes Noise(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    reference::Bytes bytes(length);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// A source that hands out at most Piece bytes per read, as a pipe may.
class TPieceSource : public TStream {
public:
    TPieceSource(const reference::Bytes& bytes, std::size_t piece) : FBytes(bytes), FPiece(piece) {}
    std::int64_t Read(void* buffer, std::int64_t count) override {
        const std::size_t n = std::min({static_cast<std::size_t>(std::max<std::int64_t>(count, 0)),
                                        FPiece, FBytes.size() - FAt});
        if (n > 0) { // an empty message has no data() to copy from
            std::memcpy(buffer, FBytes.data() + FAt, n);
        }
        FAt += n;
        return static_cast<std::int64_t>(n);
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return static_cast<std::int64_t>(FAt); }

private:
    const reference::Bytes& FBytes;
    std::size_t FPiece;
    std::size_t FAt = 0;
};

reference::Bytes Contents(const TMemoryStream& stream) {
    return reference::Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

reference::Bytes TransformAll(TDirection direction, const reference::Bytes& input,
                              const TPipelineShape& shape, std::size_t piece) {
    TCodecSession session(Password);
    session.SetPipelineShape(shape);
    TPieceSource source(input, piece);
    TMemoryStream output;
    session.Transform(direction, source, output);
    return Contents(output);
}

// The lengths where a message meets a buffer of B bytes: one below, at and
// above each boundary, with the nonce's 8 bytes on top when decrypting,
// plus the short and the one-block messages.
std::vector<std::size_t> LengthsAround(std::size_t b) {
    std::vector<std::size_t> lengths = {0, 1, 15, 16, 17, 31, 32, 33};
    for (std::size_t boundary : {b, 2 * b, 3 * b}) {
        for (std::size_t offset : {0, 1, 7, 8, 9, 15, 16, 17, 24, 25, 31, 32, 33}) {
            lengths.push_back(boundary + offset);
            lengths.push_back(boundary - std::min(boundary, offset));
        }
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

struct TShapeCase {
    const char* Name;
    TPipelineShape Shape;
    std::vector<std::size_t> Pieces;
};

// Both directions agree with the independent computation for every length
// class, every buffer size and every piece size of the source; the default
// shape and 160 KiB buffers split decryption runs across two threads.
TEST(TransformTest, EveryBoundaryMatchesTheIndependentComputation) {
    const std::vector<TShapeCase> cases = {
        // Smaller than a nonce, a block, a nonce and a block: the end of a
        // message can then hold less than a block.
        {"5-byte buffers", {5, 2}, {3, 100000}},
        {"16-byte buffers", {16, 2}, {1, 100000}},
        {"24-byte buffers", {24, 3}, {7, 100000}},
        {"64-byte buffers", {64, 2}, {1, 7, 64, 100000}},
        {"96-byte buffers", {96, 3}, {5, 100000}},
        {"1 KiB buffers", {1024, 4}, {1000, 100000}},
        {"160 KiB buffers", {160 * 1024, 3}, {100000, 1 << 20}},
    };
    const reference::Bytes seed = reference::Utf16Seed(Password);
    unsigned noiseSeed = 1;
    for (const TShapeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (std::size_t length : LengthsAround(c.Shape.BufferBytes)) {
            const reference::Bytes plain = Noise(length, ++noiseSeed);
            for (std::size_t piece : c.Pieces) {
                SCOPED_TRACE(testing::Message() << length << " bytes in pieces of " << piece);
                const reference::Bytes ours =
                    TransformAll(TDirection::Encrypt, plain, c.Shape, piece);
                ASSERT_EQ(ours.size(), length == 0 ? 0 : length + 8);
                if (length == 0) {
                    continue;
                }
                std::array<std::uint8_t, 8> nonce;
                std::copy_n(ours.begin(), 8, nonce.begin());
                ASSERT_TRUE(ours == reference::Encrypt(seed, nonce, plain));
                ASSERT_TRUE(TransformAll(TDirection::Decrypt, ours, c.Shape, piece) == plain);
                // Any bytes decrypt; the reference says to what.
                const reference::Bytes noise = Noise(length + 8, ++noiseSeed);
                ASSERT_TRUE(TransformAll(TDirection::Decrypt, noise, c.Shape, piece) ==
                            reference::Decrypt(seed, noise));
            }
        }
    }
}

// Progress counts source bytes, never goes back, ends at the whole length
// and comes at least once per buffer.
TEST(TransformTest, ProgressFollowsTheBuffers) {
    const reference::Bytes plain = Noise(10 * 1024 + 5, 3);
    TCodecSession session(Password);
    session.SetPipelineShape({1024, 3});
    std::vector<std::int64_t> reports;
    session.SetProgress([&](std::int64_t done) { reports.push_back(done); });
    TPieceSource source(plain, plain.size());
    TMemoryStream output;
    session.Transform(TDirection::Encrypt, source, output);
    ASSERT_GE(reports.size(), 10U);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), static_cast<std::int64_t>(plain.size()));
}

// Cancelled in the middle of a message of many buffers: the cancelled error,
// and at most one report after the request.
TEST(TransformTest, CancelStopsWithinABuffer) {
    for (const TDirection direction : {TDirection::Encrypt, TDirection::Decrypt}) {
        const reference::Bytes input = Noise(64 * 1024, 5);
        TCancelToken token;
        TCodecSession session(Password);
        session.SetPipelineShape({1024, 3});
        session.SetCancelToken(&token);
        int reportsAfterCancel = 0;
        session.SetProgress([&](std::int64_t done) {
            reportsAfterCancel += token.IsCancelled() ? 1 : 0;
            if (done >= 20 * 1024) {
                token.Cancel();
            }
        });
        TPieceSource source(input, input.size());
        TMemoryStream output;
        try {
            session.Transform(direction, source, output);
            ADD_FAILURE() << "not cancelled";
        } catch (const TUserFacingError& error) {
            EXPECT_EQ(error.what(), ToUtf8(CancelledText()));
        }
        EXPECT_LE(reportsAfterCancel, 1);
        EXPECT_LT(output.Size(), static_cast<std::int64_t>(input.size()));
    }
}

// An output that fails partway: its error comes out of Transform.
class TFailingOutput : public TStream {
public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override {
        FWritten += count;
        if (FWritten > 4096) {
            throw Exception("disk full");
        }
        return count;
    }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FWritten; }

private:
    std::int64_t FWritten = 0;
};

TEST(TransformTest, AFailingWriteIsThrown) {
    for (const TDirection direction : {TDirection::Encrypt, TDirection::Decrypt}) {
        const reference::Bytes input = Noise(64 * 1024, 9);
        TCodecSession session(Password);
        session.SetPipelineShape({1024, 3});
        TPieceSource source(input, input.size());
        TFailingOutput output;
        try {
            session.Transform(direction, source, output);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "disk full");
        }
    }
}

} // namespace

} // namespace zweifisch
