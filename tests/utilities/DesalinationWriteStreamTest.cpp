/*
 * Tests a write stream that drops the first SaltVolume bytes written to it and forwards the rest
 * to the stream given by SetFreshwaterStream. SaltVolume counts down as salt is dropped. The cases
 * check salt split across several writes, many random piece sizes against a direct slice of the
 * data, and how Write, Read, Seek and Size behave while no target is set.
 */
#include "utilities/DesalinationWriteStream.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zweifisch {

TEST(DesalinationWriteStream, DropsTheSaltAcrossPieceBoundaries) {
    TMemoryStream out;
    TDesalinationWriteStream stream;
    stream.SetFreshwaterStream(&out);
    // Worked: the writes total 3 + 3 + 4 = 10 bytes. The first 8, "abcdefgh", are dropped, only
    // "ij" reaches out, and the salt left falls to 0.
    stream.SetSaltVolume(8);
    EXPECT_EQ(stream.Write("abc", 3), 3);
    EXPECT_EQ(stream.Write("def", 3), 3);
    EXPECT_EQ(stream.Write("ghij", 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), out.Size()), "ij");
    EXPECT_EQ(stream.SaltVolume(), 0);
}

TEST(DesalinationWriteStream, RandomPiecesForwardExactlyTheBytesAfterTheSalt) {
    std::mt19937 random(5);
    std::vector<std::uint8_t> data(300);
    for (auto& byte : data) {
        byte = static_cast<std::uint8_t>(random());
    }
    for (int round = 0; round < 50; ++round) {
        TMemoryStream out;
        TDesalinationWriteStream stream;
        stream.SetFreshwaterStream(&out);
        // Salt of 0 to 19 bytes and pieces of 0 to 11 bytes, so the salt often ends inside a piece
        // and zero-length writes occur too. Each write must still report its full length.
        const int salt = static_cast<int>(random() % 20);
        stream.SetSaltVolume(salt);
        std::size_t done = 0;
        while (done < data.size()) {
            const std::size_t piece = std::min<std::size_t>(random() % 12, data.size() - done);
            EXPECT_EQ(stream.Write(data.data() + done, static_cast<std::int64_t>(piece)),
                      static_cast<std::int64_t>(piece));
            done += piece;
        }
        EXPECT_EQ(std::vector<std::uint8_t>(out.Memory(), out.Memory() + out.Size()),
                  std::vector<std::uint8_t>(data.begin() + salt, data.end()));
    }
}

TEST(DesalinationWriteStream, WithoutTargetCountsOnlyTheSaltAndReadsNothing) {
    TDesalinationWriteStream stream;
    stream.SetSaltVolume(3);
    // With no target, Write reports only the bytes it takes as salt: 3 of the 6 here. An empty
    // write returns 0.
    EXPECT_EQ(stream.Write("abcdef", 6), 3);
    EXPECT_EQ(stream.Write("abc", 0), 0);
    char buffer[4];
    // Without a target, Read, Seek and Size all give 0. Once out is set, Seek is passed on to it
    // and returns its new position.
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.Seek(5, TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(stream.Size(), 0);
    TMemoryStream out;
    out.Write("xyz", 3);
    stream.SetFreshwaterStream(&out);
    EXPECT_EQ(stream.Seek(1, TSeekOrigin::soBeginning), 1);
    EXPECT_EQ(out.Position(), 1);
}

} // namespace zweifisch
