/*
 * Tests the stream helpers on TMemoryStream and on files. Filled builds streams with known
 * content, and Content takes a snapshot of a stream's Memory() over Size(). The helpers covered
 * are wiping and zero filling, random filling from the shared TRandomStream, cloning, copying and
 * comparing memory streams, XOR of two and three streams, file sizes, and bytes to and from
 * streams.
 */
#include "utilities/StreamUtils.h"
#include "platform/FileStream.h"
#include "platform/TextEncoding.h"
#include "utilities/RandomStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace zweifisch {

namespace {

TMemoryStream Filled(std::size_t size, std::uint8_t start) {
    TMemoryStream stream;
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte is start + 37 * i modulo 256, so neighbouring positions differ: start 1 gives
        // 1, 38, 75, ...
        const auto byte = static_cast<std::uint8_t>(start + i * 37);
        stream.Write(&byte, 1);
    }
    return stream;
}

std::vector<std::uint8_t> Content(const TMemoryStream& stream) {
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

} // namespace

TEST(StreamUtils, WipeOfAMemoryStreamZeroesTheFormerBlockAndEmptiesIt) {
    TMemoryStream stream = Filled(1024, 1);
    const std::uint8_t* block = stream.Memory();
    Wipe(stream);
    EXPECT_EQ(stream.Size(), 0);
    // Wipe must keep the same block, so that its former 1024 bytes can still be read and shown to
    // be zero. ASSERT stops the test before reading the block otherwise.
    ASSERT_EQ(stream.Memory(), block);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 1024), std::vector<std::uint8_t>(1024, 0));

    TMemoryStream keep = Filled(10, 1);
    // ZeroFillStream keeps the size and zeroes every byte.
    ZeroFillStream(keep);
    EXPECT_EQ(Content(keep), std::vector<std::uint8_t>(10, 0));
}

TEST(StreamUtils, RandomFillTakesTheSharedRandomStream) {
    // RandomFillStream draws from Instance(), so seeding that with 1 makes its output equal to a
    // separate stream seeded with 1.
    TRandomStream::Instance().SetSeed(1);
    TMemoryStream stream = Filled(16, 9);
    stream.SetPosition(5);
    RandomFillStream(&stream);
    TRandomStream reference;
    reference.SetSeed(1);
    std::vector<std::uint8_t> expected(16);
    reference.Read(expected.data(), 16);
    // All 16 bytes are overwritten even though the position was 5, and the position is put back
    // afterwards. An empty stream stays empty.
    EXPECT_EQ(Content(stream), expected);
    EXPECT_EQ(stream.Position(), 5);
    TMemoryStream empty;
    RandomFillStream(&empty);
    EXPECT_EQ(empty.Size(), 0);
}

TEST(StreamUtils, CloneCopyAndCompare) {
    TMemoryStream source = Filled(9, 3);
    source.SetPosition(4);
    // A clone takes both content and position. A null source gives an empty stream.
    const auto clone = CloneMemoryStream(&source);
    EXPECT_EQ(Content(*clone), Content(source));
    EXPECT_EQ(clone->Position(), 4);
    EXPECT_EQ(CloneMemoryStream(nullptr)->Size(), 0);

    TMemoryStream target = Filled(20, 0);
    target.SetPosition(2);
    // The 20 bytes of target become source's 9 bytes, while target keeps its own position 2.
    CopyMemoryStream(source, target);
    EXPECT_TRUE(CompareMemoryStreams(source, target));
    EXPECT_EQ(target.Position(), 2);

    TMemoryStream shorter = Filled(8, 3);
    EXPECT_FALSE(CompareMemoryStreams(source, shorter));
    EXPECT_TRUE(CompareMemoryStreams(TMemoryStream(), TMemoryStream()));
    shorter.SetSize(9);
    // Both streams now hold 9 bytes, and the first 8 match source, so this checks that bytes are
    // compared, not just lengths.
    EXPECT_FALSE(CompareMemoryStreams(source, shorter));
}

TEST(StreamUtils, XorMatchesAByteLoopForEverySizeMix) {
    for (std::size_t a = 0; a < 11; ++a) {
        // b steps through 0, 3, 6 and 9. The destination keeps its length, and only the first
        // min(a, b) bytes are XORed.
        for (std::size_t b = 0; b < 11; b += 3) {
            TMemoryStream destination = Filled(a, 5);
            const TMemoryStream source = Filled(b, 77);
            auto expected = Content(destination);
            for (std::size_t i = 0; i < std::min(a, b); ++i) {
                expected[i] ^= source.Memory()[i];
            }
            XOR_Streams2(&destination, &source);
            EXPECT_EQ(Content(destination), expected) << a << " " << b;
        }
    }
    TMemoryStream destination = Filled(16, 200);
    const TMemoryStream first = Filled(5, 1);
    const TMemoryStream second = Filled(16, 2);
    auto expected = Content(destination);
    for (std::size_t i = 0; i < 5; ++i) {
        // XOR_Streams3 writes first ^ second over the shorter operand's 5 bytes and leaves the
        // other 11 bytes of destination as they were.
        expected[i] = first.Memory()[i] ^ second.Memory()[i];
    }
    XOR_Streams3(&destination, &first, &second);
    EXPECT_EQ(Content(destination), expected);
    // A null operand leaves the destination unchanged.
    XOR_Streams3(&destination, nullptr, &second);
    EXPECT_EQ(Content(destination), expected);
}

TEST(StreamUtils, FileSizeIsZeroForMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto name = FromUtf8((dir / "zweifisch-filesize-test.bin").string());
    {
        TFileStream out(name, TFileMode::fmCreate);
        out.WriteBuffer("12345", 5);
    }
    // 5 bytes were written. After removal the size is 0, and a folder also gives 0.
    EXPECT_EQ(FileSize(name), 5);
    std::filesystem::remove(dir / "zweifisch-filesize-test.bin");
    EXPECT_EQ(FileSize(name), 0);
    EXPECT_EQ(FileSize(FromUtf8(dir.string())), 0);
}

TEST(StreamUtils, BytesToAndFromStreams) {
    TMemoryStream stream;
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    AnsiString_to_stream(bytes, stream);
    // The stream is rewound before its bytes are read back.
    stream.SetPosition(0);
    const TBytes back = Stream_to_Bytes(stream);
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

} // namespace zweifisch
