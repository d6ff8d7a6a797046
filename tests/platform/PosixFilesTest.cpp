/*
 * Tests the descriptor-level helpers: EINTR retries, whole reads and writes on pipes, stat of
 * paths and descriptors with identity comparison, 64-bit offsets, untranslated binary bytes and
 * write-back hints. It also tests the path grammar that splits folder, leaf and extension, and
 * detection of names Windows cannot hold. On Windows it adds paths longer than MAX_PATH, including
 * one written through TPrivateFile. Most tests work inside a ScratchFolder and build paths with
 * its / operator; MakePipe hides the platform's pipe call.
 */
#include "platform/PosixFiles.h"
#include "platform/PrivateFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace zweifisch {

namespace {

// A pipe's read and write ends as descriptors.
int MakePipe(int ends[2]) {
#ifdef _WIN32
    // On Windows _pipe needs a buffer size and a mode. _O_BINARY keeps line ends and Ctrl+Z
    // unchanged.
    return ::_pipe(ends, 65536, _O_BINARY);
#else
    return ::pipe(ends);
#endif
}

} // namespace

TEST(PosixFiles, InterruptedCallsAreRepeatedAndOtherFailuresAreNot) {
    struct Case {
        std::vector<int> errors; // errno of each failing attempt before the answer
        int answer;
        int calls;
        int result;
    };
    // The cases cover no error (one call), two EINTRs (a third call gets 7), EINTR then EIO (stops
    // after two calls with -1), and ENOSPC (stops at once).
    const Case cases[] = {
        {{}, 7, 1, 7},
        {{EINTR, EINTR}, 7, 3, 7},
        {{EINTR, EIO}, 7, 2, -1},
        {{ENOSPC}, 7, 1, -1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The lambda stands in for a system call. It sets errno and returns -1 for each listed
        // error, then returns the answer, counting every call.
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
    ASSERT_EQ(MakePipe(ends), 0);
    const std::string data(3000, 'z');
    // 3000 bytes fit in the pipe's buffer, so the whole write finishes before anything is read.
    ASSERT_TRUE(WriteFully(ends[1], data.data(), data.size()));
    ::close(ends[1]);
    std::string back(4000, '\0');
    // ReadFully asks for 4000 bytes, but the write end is closed, so it returns the 3000 that
    // arrived instead of waiting.
    EXPECT_EQ(ReadFully(ends[0], back.data(), back.size()), 3000) << "stops at the end";
    EXPECT_EQ(back.substr(0, 3000), data);
    EXPECT_EQ(ReadSome(ends[0], back.data(), 1), 0);
    ::close(ends[0]);

    errno = 0;
    // The read end is already closed, so the number is stale. Reading and writing fail,
    // LastSystemReason records the failure, and on POSIX errno is EBADF.
    EXPECT_EQ(ReadSome(ends[0], back.data(), 1), -1);
    EXPECT_TRUE(LastSystemReason().Failed());
    EXPECT_FALSE(WriteFully(ends[1], data.data(), 1));
    EXPECT_TRUE(LastSystemReason().Failed());
#ifndef _WIN32
    EXPECT_EQ(errno, EBADF);
#endif
}

TEST(PosixFiles, StatReportsKindSizeIdentityAndError) {
    using enum TSystemErrorKind;
    ScratchFolder folder;
    WriteFile(folder / "file", "12345");
    std::filesystem::create_directory(PathOf(folder / "sub"));
#ifdef _WIN32
    // Windows says "path not found" for a name below a file.
    const TSystemErrorKind belowFile = seNotFound;
#else
    const TSystemErrorKind belowFile = seNotDirectory;
#endif

    struct Case {
        std::string path;
        TSystemErrorKind error;
        bool directory;
        bool regular;
        std::int64_t size;
    };
    // A size of -1 skips the size check for the directory. The missing path, the path below a file
    // and the empty path all report not found or not a directory, with size 0.
    const Case cases[] = {
        {folder / "file", seNone, false, true, 5},
        {folder / "sub", seNone, true, false, -1},
        {folder / "missing", seNotFound, false, false, 0},
        {folder / "file/below", belowFile, false, false, 0},
        {"", seNotFound, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TFileStatus status = StatPath(c.path);
        EXPECT_EQ(status.Error.Kind, c.error);
        EXPECT_EQ(status.Exists(), c.error == seNone);
        EXPECT_EQ(status.IsDirectory, c.directory);
        EXPECT_EQ(status.IsRegular, c.regular);
        if (c.size >= 0) {
            EXPECT_EQ(status.Size, c.size);
        }
    }
    EXPECT_FALSE(StatPath(folder / "sub").SameEntryAs(StatPath(folder / "file")));
    // A missing file has no identity, so it is not the same entry even as itself.
    EXPECT_FALSE(StatPath(folder / "missing").SameEntryAs(StatPath(folder / "missing")));

    const int descriptor = OpenDescriptor(folder / "file", TOpenAccess::oaRead);
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(StatDescriptor(descriptor).SameEntryAs(StatPath(folder / "file")));
    CloseDescriptor(descriptor);
    // After CloseDescriptor the number no longer names a file. StatDescriptor reports seOther,
    // with native EBADF on POSIX.
    EXPECT_EQ(StatDescriptor(descriptor).Error.Kind, seOther);
#ifndef _WIN32
    EXPECT_EQ(StatDescriptor(descriptor).Error.Native, EBADF);
#endif
}

TEST(PosixFiles, StatSeesThroughLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    ScratchFolder folder;
    WriteFile(folder / "file", "12345");
    ASSERT_EQ(::symlink((folder / "file").c_str(), (folder / "link").c_str()), 0);
    // StatPath follows the link, so it reports the target's kind, size and identity.
    const TFileStatus status = StatPath(folder / "link");
    EXPECT_TRUE(status.IsRegular);
    EXPECT_EQ(status.Size, 5);
    EXPECT_TRUE(status.SameEntryAs(StatPath(folder / "file")));
#endif
}

// Each file on a drive has an identity of its own (Windows' volume serial
// and file index), and one file spelled in two ways has one.
TEST(PosixFiles, DifferentFilesDifferAndOneFileIsOneFile) {
    ScratchFolder folder;
    WriteFile(folder / "a", "same content");
    WriteFile(folder / "b", "same content");
    std::filesystem::create_directory(PathOf(folder / "sub"));
    const TFileStatus a = StatPath(folder / "a");
    ASSERT_TRUE(a.HasIdentity);
    EXPECT_FALSE(a.SameEntryAs(StatPath(folder / "b")));
    // Spellings with "sub/.." or "./" reach the same entry as the plain name. On Windows a
    // different letter case does too.
    EXPECT_TRUE(a.SameEntryAs(StatPath(folder / "sub/../a")));
    EXPECT_TRUE(a.SameEntryAs(StatPath(folder / "./a")));
#ifdef _WIN32
    EXPECT_TRUE(a.SameEntryAs(StatPath(folder / "sub\\..\\A")));
#endif
}

// A file larger than 4 GiB (sparse, so it takes no room): its size, and a
// write and read at an offset beyond 32 bits.
TEST(PosixFiles, SizesAndOffsetsBeyondFourGiB) {
    ScratchFolder folder;
    const std::int64_t beyond = (std::int64_t{5} << 30) + 7;
    const int descriptor = OpenDescriptor(folder / "big", TOpenAccess::oaCreate);
    ASSERT_GE(descriptor, 0);
    // Resizing extends the file to 5 GiB + 107 without writing, leaving a sparse hole before the
    // three written bytes.
    ASSERT_TRUE(ResizeDescriptor(descriptor, beyond + 100));
    ASSERT_TRUE(SeekDescriptor(descriptor, beyond));
    ASSERT_TRUE(WriteFully(descriptor, "XYZ", 3));
    EXPECT_EQ(StatDescriptor(descriptor).Size, beyond + 100);
    EXPECT_EQ(StatPath(folder / "big").Size, beyond + 100);
    char back[3] = {};
    ASSERT_TRUE(SeekDescriptor(descriptor, beyond));
    EXPECT_EQ(ReadFully(descriptor, back, 3), 3);
    EXPECT_EQ(std::string(back, 3), "XYZ");
    // beyond minus 4 GiB is 1 GiB + 7, where a 32-bit offset would wrap. That part of the hole
    // must read back as zeros.
    ASSERT_TRUE(SeekDescriptor(descriptor, beyond - (std::int64_t{4} << 30)));
    EXPECT_EQ(ReadFully(descriptor, back, 3), 3);
    EXPECT_EQ(std::string(back, 3), std::string(3, '\0')) << "not at the offset cut to 32 bits";
    CloseDescriptor(descriptor);
}

// Bytes that text mode would change (line ends, Ctrl+Z) pass unchanged.
TEST(PosixFiles, BinaryBytesPassUnchanged) {
    ScratchFolder folder;
    // The 10 characters include a CR LF pair, a lone LF, Ctrl+Z and a trailing CR. A NUL is
    // appended separately, for 11 bytes in all.
    const std::string data = std::string("a\r\nb\nc\x1A d\r", 10) + std::string(1, '\0');
    const int out = OpenDescriptor(folder / "bin", TOpenAccess::oaCreate);
    ASSERT_GE(out, 0);
    ASSERT_TRUE(WriteFully(out, data.data(), data.size()));
    CloseDescriptor(out);
    EXPECT_EQ(ReadFile(folder / "bin"), data);
    const int in = OpenDescriptor(folder / "bin", TOpenAccess::oaRead);
    ASSERT_GE(in, 0);
    std::string back(32, '\0');
    // ReadFully asks for 32 bytes and gets exactly the 11 in the file.
    EXPECT_EQ(ReadFully(in, back.data(), back.size()), static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(back.substr(0, data.size()), data);
    CloseDescriptor(in);
}

// The write-back hints change nothing of the bytes, also for ranges still
// being written, and are harmless on a pipe.
TEST(PosixFiles, WriteBackHintsKeepTheBytes) {
    ScratchFolder folder;
    // 3 MiB whose pattern shifts at each 4096-byte boundary, so a page read back in the wrong
    // place shows.
    std::string data(3 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4096);
    const int out = OpenDescriptor(folder / "out", TOpenAccess::oaCreate);
    ASSERT_GE(out, 0);
    ASSERT_TRUE(WriteFully(out, data.data(), 2 << 20));
    // The hints cover the first 2 MiB already written. The last MiB is written after them, and a
    // final drop reaches into it.
    StartWriteBack(out, 0, 2 << 20);
    DropWrittenRange(out, 0, 1 << 20);
    ASSERT_TRUE(WriteFully(out, data.data() + (2 << 20), 1 << 20));
    DropWrittenRange(out, 1 << 20, 2 << 20);
    CloseDescriptor(out);
    EXPECT_TRUE(ReadFile(folder / "out") == data);

    int ends[2];
    ASSERT_EQ(MakePipe(ends), 0);
    // A pipe has no cached range to write back or drop. The following write and read show that the
    // hints leave it working.
    StartWriteBack(ends[1], 0, 1);
    DropWrittenRange(ends[1], 0, 1);
    ASSERT_TRUE(WriteFully(ends[1], "x", 1));
    char back = 0;
    EXPECT_EQ(ReadFully(ends[0], &back, 1), 1);
    EXPECT_EQ(back, 'x');
    ::close(ends[0]);
    ::close(ends[1]);
}

// The one path grammar: folder (as typed, and as a path of its own), leaf
// and extension of a path, the same for UTF-8 and UTF-16 spellings.
TEST(PosixFiles, PathGrammar) {
    struct Case {
        std::string path;
        std::string prefix;
        std::string folder; // FolderPart; FolderOf is "." where this is empty
        std::string leaf;
        std::string extension;
    };
    // Only one trailing separator leaves the folder, as in "a//name" giving "a/", and a root such
    // as "/" or "C:\" keeps its separator. A leading dot makes the whole leaf the extension, as in
    // ".profile". Only the last dot of the leaf counts, so dots in a folder are ignored.
    const Case cases[] = {
        {"name.txt", "", "", "name.txt", ".txt"},
        {"./name.txt", "./", ".", "name.txt", ".txt"},
        {"/name.txt", "/", "/", "name.txt", ".txt"},
        {"/a/b/name.txt", "/a/b/", "/a/b", "name.txt", ".txt"},
        {"a//name", "a//", "a/", "name", ""},
        {"a/b/", "a/b/", "a/b", "", ""},
        {"/", "/", "/", "", ""},
        {"/home/u/.profile", "/home/u/", "/home/u", ".profile", ".profile"},
        {"name.", "", "", "name.", "."},
        {"a.b/c", "a.b/", "a.b", "c", ""},
        {"c.tar.gz", "", "", "c.tar.gz", ".gz"},
#ifdef _WIN32
        {"C:\\dir\\out.enc", "C:\\dir\\", "C:\\dir", "out.enc", ".enc"},
        {"C:\\x", "C:\\", "C:\\", "x", ""},
        {"C:out.enc", "C:", "C:", "out.enc", ".enc"},
        {"dir\\sub/name", "dir\\sub/", "dir\\sub", "name", ""},
        {"a\\b", "a\\", "a", "b", ""},
        {"\\name", "\\", "\\", "name", ""},
        {"\\\\server\\share\\n.pdf", "\\\\server\\share\\", "\\\\server\\share", "n.pdf", ".pdf"},
        {"D:\\files\\", "D:\\files\\", "D:\\files", "", ""},
#else
        // Elsewhere a backslash is part of a name.
        {"a\\b", "", "", "a\\b", ""},
        {"C:\\x", "", "", "C:\\x", ""},
        {"d/a\\b.c", "d/", "d", "a\\b.c", ".c"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderPrefix(c.path), c.prefix);
        EXPECT_EQ(FolderPart(c.path), c.folder);
        // FolderOf is FolderPart with "." standing in for an empty folder.
        EXPECT_EQ(FolderOf(c.path), c.folder.empty() ? "." : c.folder);
        EXPECT_EQ(LeafName(c.path), c.leaf);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
        // Widening char by char gives the UTF-16 spelling for these ASCII paths, and the wide
        // overloads must agree with the narrow ones.
        const std::u16string wide(c.path.begin(), c.path.end());
        EXPECT_EQ(ExtensionOf(wide), std::u16string(c.extension.begin(), c.extension.end()));
        EXPECT_EQ(FolderPart(wide), std::u16string(c.folder.begin(), c.folder.end()));
    }
}

// What Windows cannot hold as typed: names ending in a dot or blank (Windows
// would drop them and use another file) and device names, in any folder and
// with any extension.
TEST(PosixFiles, NamesWindowsCannotHold) {
    using enum TNameProblem;
    struct Case {
        std::string path;
        TNameProblem problem;
    };
    // Device names match on the leaf up to its first dot, in any case and folder, as in "nul.txt",
    // "aux.tar.gz" or "C:NUL". Longer names such as COM10, CONSOLE or Nullen do not match. "." and
    // ".." are not trailing-dot problems.
    const Case cases[] = {
        {"out.enc", npNone},
        {"C:\\dir\\out.enc", npNone},
        {"out.enc.", npTrailingDotOrBlank},
        {"dir/out.enc ", npTrailingDotOrBlank},
        {"C:\\dir\\out...", npTrailingDotOrBlank},
        {".", npNone},
        {"..", npNone},
        {"dir/", npNone},
        {"NUL", npDeviceName},
        {"nul.txt", npDeviceName},
        {"C:\\dir\\Con", npDeviceName},
        {"dir/aux.tar.gz", npDeviceName},
        {"COM1", npDeviceName},
        {"lpt9.enc", npDeviceName},
        {"COM10", npNone},
        {"CONSOLE", npNone},
        {"LPT", npNone},
        {"Nullen.txt", npNone},
        {"C:NUL", npDeviceName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsNameProblem(c.path), c.problem) << c.path;
#ifdef _WIN32
        // NameProblem reports problems only where they matter. On Windows it agrees with
        // WindowsNameProblem, and elsewhere it returns npNone for every case.
        EXPECT_EQ(NameProblem(c.path), c.problem) << c.path;
#else
        EXPECT_EQ(NameProblem(c.path), npNone) << c.path;
#endif
    }
}

#ifdef _WIN32
// Paths longer than MAX_PATH (260 characters) work like short ones, spelled
// with forward slashes and relative parts as the user may type them.
TEST(PosixFiles, PathsBeyondMaxPath) {
    ScratchFolder folder;
    std::string deep = folder.Path();
    std::wstring wide = PathOf(deep).wstring();
    for (int level = 0; level < 8; ++level) {
        const std::string part = "Verzeichnis-mit-langem-Namen-" + std::to_string(level) + "-äöü";
        deep += "/" + part;
        wide += L"\\" + PathOf(part).wstring();
        ASSERT_TRUE(::CreateDirectoryW((LR"(\\?\)" + wide).c_str(), nullptr)) << deep;
    }
    // The path must be well past MAX_PATH before the file is opened.
    ASSERT_GT(deep.size(), 300U);
    // OpenDescriptor receives the long path as a user would type it, with forward slashes, a
    // "sub/.." detour and non-ASCII characters.
    const std::string name = deep + "/sub/../Datei €.bin";
    ::CreateDirectoryW((LR"(\\?\)" + wide + L"\\sub").c_str(), nullptr);
    const int out = OpenDescriptor(name, TOpenAccess::oaCreate);
    ASSERT_GE(out, 0) << NativeErrorText(LastSystemReason());
    ASSERT_TRUE(WriteFully(out, "12345", 5));
    CloseDescriptor(out);
    const TFileStatus status = StatPath(deep + "/Datei €.bin");
    EXPECT_TRUE(status.IsRegular);
    EXPECT_EQ(status.Size, 5);
    EXPECT_TRUE(status.SameEntryAs(StatPath(name)));
    {
        TPrivateFile output(deep + "/out.enc");
        ASSERT_TRUE(WriteFully(output.Descriptor(), "678", 3));
        // Afterwards out.enc at the deep path must hold the three bytes written through the
        // private file's descriptor.
        output.Publish(false);
    }
    EXPECT_EQ(StatPath(deep + "/out.enc").Size, 3);
    ::DeleteFileW((LR"(\\?\)" + wide + L"\\out.enc").c_str());
    // The scratch folder's removal cannot reach that deep either.
    ::DeleteFileW((LR"(\\?\)" + wide + L"\\Datei " + PathOf("€.bin").wstring()).c_str());
    ::RemoveDirectoryW((LR"(\\?\)" + wide + L"\\sub").c_str());
    // Removes the eight levels deepest first, cutting one component off wide after each removal.
    for (int level = 0; level < 8; ++level) {
        ::RemoveDirectoryW((LR"(\\?\)" + wide).c_str());
        wide.resize(wide.rfind(L'\\'));
    }
}
#endif

} // namespace zweifisch
