/*
 * Tests TMemoryStream: reads and writes with seeks, reads stopping at the end, zero and negative
 * counts, and seeks before the start throwing. It also covers zero-filling when writing past the
 * end, SetSize keeping its block while moving the position, growth over 100000 single-byte writes,
 * CopyFrom with count 0, and ReadBuffer throwing on a short read.
 */
#include "platform/MemoryStream.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zweifisch {

TEST(MemoryStream, WriteReadSeekAndSize) {
    TMemoryStream stream;
    const char text[] = "abcdefgh";
    EXPECT_EQ(stream.Write(text, 8), 8);
    EXPECT_EQ(stream.Size(), 8);
    EXPECT_EQ(stream.Position(), 8);
    // Size 8 minus 3 gives position 5, so a Read of 8 returns only the 3 bytes left.
    EXPECT_EQ(stream.Seek(-3, TSeekOrigin::soEnd), 5);
    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 8), 3);
    EXPECT_EQ(std::string(out, 3), "fgh");
    EXPECT_EQ(stream.Read(out, 8), 0);
    EXPECT_EQ(stream.Read(out, -1), 0);
    EXPECT_EQ(stream.Write(text, 0), 0);
    EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), Exception);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
    TMemoryStream stream;
    stream.SetPosition(4);
    const std::uint8_t one = 1;
    // The stream is empty and the position is 4, so this write makes the size 5 and leaves bytes 0
    // to 3 zero.
    stream.Write(&one, 1);
    ASSERT_EQ(stream.Size(), 5);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.Memory(), stream.Memory() + 5),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 1}));
}

TEST(MemoryStream, SetSizeKeepsBytesZeroesGrowthAndPullsPositionBack) {
    TMemoryStream stream;
    stream.Write("xyz", 3);
    // Shrinking to 2 moves the position from 3 back to 2.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    stream.SetSize(4);
    EXPECT_EQ(std::memcmp(stream.Memory(), "xy\0\0", 4), 0);
    // Shrinking keeps the block: direct pointers stay valid.
    const std::uint8_t* block = stream.Memory();
    stream.SetSize(0);
    EXPECT_EQ(stream.Memory(), block);
}

TEST(MemoryStream, ManySmallWritesKeepEveryByte) {
    TMemoryStream stream;
    for (int i = 0; i < 100000; ++i) {
        const auto byte = static_cast<std::uint8_t>(i * 7);
        stream.Write(&byte, 1);
    }
    ASSERT_EQ(stream.Size(), 100000);
    for (int i = 0; i < 100000; ++i) {
        ASSERT_EQ(stream.Memory()[i], static_cast<std::uint8_t>(i * 7));
    }
}

TEST(MemoryStream, CopyFromZeroCountCopiesTheWholeSourceAndReadBufferChecks) {
    TMemoryStream source;
    source.Write("hello", 5);
    TMemoryStream target;
    target.Write(">", 1);
    // The source's position is 5 after its own write, yet a count of 0 copies all 5 bytes. The
    // copy therefore starts from the source's beginning.
    EXPECT_EQ(target.CopyFrom(source, 0), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 6), ">hello");
    char out[10];
    source.SetPosition(3);
    // Only 2 of the 3 requested bytes are left. ReadBuffer throws here, whereas Read returns a
    // short count.
    EXPECT_THROW(source.ReadBuffer(out, 3), Exception);
}

} // namespace zweifisch
