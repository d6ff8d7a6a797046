#include "platform/DescriptorWriteStream.h"
#include "platform/PosixFiles.h"

#include "support/TestFiles.h"
#ifndef _WIN32
#include "support/PageCache.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace zweifisch {

namespace {

constexpr std::size_t Page = DirectWriteAlignment;
constexpr std::size_t MiB = std::size_t{1} << 20;

// Byte i of the test output.
std::uint8_t PatternByte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 131 + i / 4099);
}

// The file open for writing, positioned at its end.
int OpenAtEnd(const std::string& path) {
    const int descriptor = OpenDescriptor(path, TOpenAccess::oaWrite);
    if (descriptor >= 0) {
        SeekDescriptor(descriptor, StatDescriptor(descriptor).Size);
    }
    return descriptor;
}

// Memory for writes, page-aligned, so that a write can be placed on the same
// page boundaries as its place in the file, or off them.
class TAlignedArea {
public:
    explicit TAlignedArea(std::size_t bytes)
        : FMemory(std::make_unique<std::uint8_t[]>(bytes + 2 * Page)) {
        const auto address = reinterpret_cast<std::uintptr_t>(FMemory.get());
        FStart = FMemory.get() + (Page - address % Page) % Page;
    }
    // Bytes [position, position + count) of the pattern at an address that
    // lies like position in the file, or one byte off.
    const std::uint8_t* Place(std::size_t position, std::size_t count, bool inPhase) {
        std::uint8_t* at = FStart + position % Page + (inPhase ? 0 : 1);
        for (std::size_t i = 0; i < count; ++i) {
            at[i] = PatternByte(position + i);
        }
        return at;
    }

private:
    std::unique_ptr<std::uint8_t[]> FMemory;
    std::uint8_t* FStart;
};

} // namespace

// The output is the same byte for byte whichever way each write goes: past
// the cache, through the buffer or straight; after other bytes in the file;
// with memory on the file's page boundaries or off them.
TEST(DescriptorWriteStream, EveryWriteLandsInPlaceWithDirectWritesAllowed) {
    struct Case {
        const char* name;
        std::size_t before; // bytes in the file before the stream starts
        std::vector<std::size_t> writes;
        bool inPhase;
    };
    const Case cases[] = {
        {"pipeline-like pieces", 0, {MiB - 24, MiB, MiB + 16, 1000}, true},
        {"small pieces between large ones", 0, {16, 2 * MiB + 5, 3, MiB - 8, 1}, true},
        {"a start inside a page", 100, {MiB, 2 * MiB + 4095, 17}, true},
        {"just below the smallest direct write", 0, {512 * 1024 + Page - 1}, true},
        {"whole pages only", Page, {MiB, MiB}, true},
        {"memory off the page boundaries", 0, {MiB - 24, MiB, 77}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder / "out.bin";
        std::string expected(c.before, 'x');
        WriteFile(path, expected);
        const int descriptor = OpenAtEnd(path);
        ASSERT_GE(descriptor, 0);
        std::size_t total = 0;
        for (std::size_t size : c.writes) {
            total += size;
        }
        TAlignedArea area(total);
        {
            TDescriptorWriteStream stream(descriptor, "out.bin");
            stream.AllowDirectWrites();
            std::size_t position = 0;
            for (std::size_t size : c.writes) {
                const std::uint8_t* data = area.Place(c.before + position, size, c.inPhase);
                ASSERT_EQ(stream.Write(data, static_cast<std::int64_t>(size)),
                          static_cast<std::int64_t>(size));
                expected.append(reinterpret_cast<const char*>(data), size);
                position += size;
            }
            stream.Flush();
            EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(total));
        }
#ifndef _WIN32
        // Later writes on the descriptor are ordinary ones again.
        EXPECT_EQ(::fcntl(descriptor, F_GETFL) & O_DIRECT, 0);
#endif
        CloseDescriptor(descriptor);
        EXPECT_TRUE(ReadFile(path) == expected);
    }
}

#ifndef _WIN32
TEST(DescriptorWriteStream, OnlyRegularFilesAreForDirectWrites) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_FALSE(DirectWritesSuitable(ends[1]));
    ::close(ends[0]);
    ::close(ends[1]);
}

// A large write whose memory lies like its place in the file does not stay
// in the cache: written once, it would only push out what others need.
TEST(DescriptorWriteStream, LargeAlignedWritesGoPastTheCache) {
    ScratchFolder folder;
    const std::string path = folder / "out.bin";
    WriteFile(path, "");
    const int descriptor = OpenAtEnd(path);
    ASSERT_GE(descriptor, 0);
    if (!DirectWritesSuitable(descriptor)) {
        CloseDescriptor(descriptor);
        GTEST_SKIP() << "the temporary folder's file system takes no direct writes";
    }
    constexpr std::size_t Size = 4 * MiB;
    TAlignedArea area(Size);
    {
        TDescriptorWriteStream stream(descriptor, "out.bin");
        stream.AllowDirectWrites();
        stream.Write(area.Place(0, Size, true), static_cast<std::int64_t>(Size));
        stream.Flush();
    }
    CloseDescriptor(descriptor);
    EXPECT_EQ(CachedPages(path), 0u) << "of " << Size / Page << " pages";
    const std::uint8_t* expected = area.Place(0, Size, true);
    EXPECT_TRUE(ReadFile(path) == std::string(reinterpret_cast<const char*>(expected), Size));
}
#endif

} // namespace zweifisch
