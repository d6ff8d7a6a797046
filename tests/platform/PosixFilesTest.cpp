#include "platform/PosixFiles.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

TEST(PosixFiles, InterruptedCallsAreRepeatedAndOtherFailuresAreNot) {
    struct Case {
        std::vector<int> errors; // errno of each failing attempt before the answer
        int answer;
        int calls;
        int result;
    };
    const Case cases[] = {
        {{}, 7, 1, 7},
        {{EINTR, EINTR}, 7, 3, 7},
        {{EINTR, EIO}, 7, 2, -1},
        {{ENOSPC}, 7, 1, -1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const int result = RetryInterrupted([&] {
            const auto attempt = static_cast<std::size_t>(calls++);
            if (attempt < c.errors.size()) {
                errno = c.errors[attempt];
                return -1;
            }
            return c.answer;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(PosixFiles, WholeWritesAndReadsThroughAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string data(3000, 'z');
    ASSERT_TRUE(WriteFully(ends[1], data.data(), data.size()));
    ::close(ends[1]);
    std::string back(4000, '\0');
    EXPECT_EQ(ReadFully(ends[0], back.data(), back.size()), 3000) << "stops at the end";
    EXPECT_EQ(back.substr(0, 3000), data);
    EXPECT_EQ(ReadSome(ends[0], back.data(), 1), 0);
    ::close(ends[0]);

    errno = 0;
    EXPECT_EQ(ReadSome(ends[0], back.data(), 1), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(WriteFully(ends[1], data.data(), 1));
    EXPECT_EQ(errno, EBADF);
}

TEST(PosixFiles, StatReportsKindSizeIdentityAndError) {
    ScratchFolder folder;
    WriteFile(folder / "file", "12345");
    ASSERT_EQ(::symlink((folder / "file").c_str(), (folder / "link").c_str()), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);

    struct Case {
        std::string path;
        int error;
        bool directory;
        bool regular;
        std::int64_t size;
    };
    const Case cases[] = {
        {folder / "file", 0, false, true, 5},
        {folder / "link", 0, false, true, 5},
        {folder / "sub", 0, true, false, -1},
        {folder / "missing", ENOENT, false, false, 0},
        {folder / "file/below", ENOTDIR, false, false, 0},
        {"", ENOENT, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TFileStatus status = StatPath(c.path);
        EXPECT_EQ(status.Error, c.error);
        EXPECT_EQ(status.Exists(), c.error == 0);
        EXPECT_EQ(status.IsDirectory, c.directory);
        EXPECT_EQ(status.IsRegular, c.regular);
        if (c.size >= 0) {
            EXPECT_EQ(status.Size, c.size);
        }
    }
    EXPECT_TRUE(StatPath(folder / "link").SameEntryAs(StatPath(folder / "file")));
    EXPECT_FALSE(StatPath(folder / "sub").SameEntryAs(StatPath(folder / "file")));
    EXPECT_FALSE(StatPath(folder / "missing").SameEntryAs(StatPath(folder / "missing")));

    const int descriptor = ::open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(StatDescriptor(descriptor).SameEntryAs(StatPath(folder / "file")));
    ::close(descriptor);
    EXPECT_EQ(StatDescriptor(descriptor).Error, EBADF);
}

TEST(PosixFiles, FolderPartOfAPath) {
    struct Case {
        std::string path;
        std::string prefix;
        std::string folder;
    };
    const Case cases[] = {
        {"name.txt", "", "."},    {"./name.txt", "./", "."},
        {"/name.txt", "/", "/"},  {"/a/b/name.txt", "/a/b/", "/a/b"},
        {"a//name", "a//", "a/"}, {"a/b/", "a/b/", "a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderPrefix(c.path), c.prefix);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        const std::u16string wide(c.path.begin(), c.path.end());
        EXPECT_EQ(FolderOf(wide), std::u16string(c.folder.begin(), c.folder.end()));
    }
}
