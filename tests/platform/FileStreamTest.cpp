/*
 * Tests TFileStream: buffered writes across several buffers, reads in uneven pieces, mixed seeks,
 * reads and writes, failed opens, truncation on create, and 64-bit sizes and offsets on a sparse
 * file. The FileStreamTest fixture gives each test its own temporary folder and removes it
 * afterwards. Name turns a leaf inside that folder into the UTF-16 name the stream constructors
 * take.
 */
#include "platform/FileStream.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace zweifisch {

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test's name make the folder distinct for each test.
        FDir =
            std::filesystem::temp_directory_path() /
            ("zweifisch-fs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }
    // The name as UTF-16, through UTF-8 (path::string() would use the ANSI
    // code page on Windows).
    std::u16string Name(const std::string& leaf) const {
        // Building the leaf from a u8string keeps non-ASCII bytes such as the "ä" in
        // "pieces-ä.bin" as UTF-8 on their way to UTF-16.
        const std::u8string utf8 = (FDir / std::u8string(leaf.begin(), leaf.end())).u8string();
        return FromUtf8(std::string(utf8.begin(), utf8.end()));
    }

    std::filesystem::path FDir;
};

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // (i * 131) alone repeats every 256 bytes. XORing in i >> 9 changes the pattern every 512
        // bytes, so bytes read from a wrong offset are less likely to match by chance.
        bytes[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 9));
    }
    return bytes;
}

} // namespace

TEST_F(FileStreamTest, SmallWritesAcrossSeveralBuffersReadBackInAnyPieces) {
    // Three whole buffers plus 123 bytes, so the last buffer is only partly filled when Flush
    // runs.
    const auto data = Pattern(3 * TFileStream::BufferSize + 123);
    const auto name = Name("pieces-\u00e4.bin");
    {
        TFileStream out(name, TFileMode::fmCreate);
        for (std::size_t i = 0; i < data.size(); i += 16) {
            out.WriteBuffer(data.data() + i, std::min<std::int64_t>(16, data.size() - i));
        }
        out.Flush();
        EXPECT_EQ(out.Size(), static_cast<std::int64_t>(data.size()));
    }
    EXPECT_TRUE(FileExists(name));
    TFileStream in(name, TFileMode::fmOpenRead);
    EXPECT_EQ(in.Size(), static_cast<std::int64_t>(data.size()));
    std::vector<std::uint8_t> back(data.size());
    std::size_t done = 0;
    // std::min keeps the last requests within what is left. The reads must then add up to exactly
    // the file size.
    for (const std::int64_t piece : {1, 1023, 70000, 129, 200000}) {
        done += in.Read(back.data() + done, std::min<std::int64_t>(piece, back.size() - done));
    }
    EXPECT_EQ(done, data.size());
    EXPECT_EQ(back, data);
    // At the end of the file Read returns 0 rather than throwing.
    EXPECT_EQ(in.Read(back.data(), 10), 0);
}

TEST_F(FileStreamTest, SeekReadAndWriteMixKeepPositionsRight) {
    const auto name = Name("mix.bin");
    const auto data = Pattern(100000);
    TFileStream file(name, TFileMode::fmCreate);
    file.WriteBuffer(data.data(), 100000);
    EXPECT_EQ(file.Seek(-10, TSeekOrigin::soEnd), 99990);
    std::uint8_t bytes[4] = {};
    file.ReadBuffer(bytes, 4);
    EXPECT_EQ(bytes[0], data[99990]);
    // Reading two bytes from position 5 leaves the position at 7, where the write goes.
    file.SetPosition(5);
    file.ReadBuffer(bytes, 2);
    file.WriteBuffer("\xAA\xBB", 2); // at 7
    EXPECT_EQ(file.Position(), 9);
    file.SetPosition(6);
    file.ReadBuffer(bytes, 4);
    EXPECT_EQ(bytes[0], data[6]);
    EXPECT_EQ(bytes[1], 0xAA);
    EXPECT_EQ(bytes[2], 0xBB);
    EXPECT_EQ(bytes[3], data[9]);
    // Shrinking below the position at 10 pulls the position back to the new end, 8.
    file.SetSize(8);
    EXPECT_EQ(file.Size(), 8);
    EXPECT_EQ(file.Position(), 8);
}

TEST_F(FileStreamTest, OpeningFailuresNameTheFileAndCreateTruncates) {
    const auto missing = Name("missing.bin");
    try {
        TFileStream in(missing, TFileMode::fmOpenRead);
        FAIL();
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("missing.bin"), std::string::npos);
    }
    // An empty leaf names the test folder itself, which exists but cannot be opened as a file.
    EXPECT_THROW(TFileStream(Name(""), TFileMode::fmOpenRead), Exception);
    {
        TFileStream out(Name("t.bin"), TFileMode::fmCreate);
        out.WriteBuffer("long content", 12);
    }
    {
        // fmCreate on an existing file truncates its 12 bytes to 0.
        TFileStream again(Name("t.bin"), TFileMode::fmCreate);
        EXPECT_EQ(again.Size(), 0);
    }
    // Closed first: Windows keeps the name of an open file until it is closed.
    EXPECT_TRUE(RemoveFile(Name("t.bin")));
    EXPECT_FALSE(FileExists(Name("t.bin")));
    EXPECT_TRUE(DirectoryExists(Name("")));
}

// Sizes and offsets are 64-bit: a sparse file of 5 GiB, written and read
// beyond 4 GiB, where a 32-bit offset would land 4 GiB earlier.
TEST_F(FileStreamTest, SeekAndSizeBeyondFourGiB) {
    // 5 GiB + 7 bytes, past the 32-bit range.
    const std::int64_t far = (std::int64_t{5} << 30) + 7;
    const auto name = Name("sparse.bin");
    {
        TFileStream file(name, TFileMode::fmCreate);
        file.SetSize(far + 100);
        EXPECT_EQ(file.Size(), far + 100);
        EXPECT_EQ(file.Seek(far, TSeekOrigin::soBeginning), far);
        file.WriteBuffer("\x1A\r\n", 3);
        EXPECT_EQ(file.Position(), far + 3);
    }
    EXPECT_EQ(FileSize(name), far + 100);
    TFileStream file(name, TFileMode::fmOpenRead);
    // Seeking -100 from the end of a file of size far + 100 lands at far.
    EXPECT_EQ(file.Seek(-100, TSeekOrigin::soEnd), far);
    char bytes[3] = {};
    file.ReadBuffer(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), "\x1A\r\n");
    // far minus 4 GiB is 1 GiB + 7, where an offset cut to 32 bits would land. The bytes there are
    // still the sparse file's zeros.
    file.SetPosition(far - (std::int64_t{4} << 30));
    file.ReadBuffer(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), std::string(3, '\0'));
}

} // namespace zweifisch
