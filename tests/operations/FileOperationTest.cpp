#include "operations/FileOperation.h"

#include "operations/UserFacingError.h"
#include "platform/Exception.h"
#include "platform/PrivateFile.h"
#include "platform/Stream.h"
#include "platform/TextEncoding.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace zweifisch {

namespace {

// Sets (or, with an empty value, clears) an environment variable.
void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// Blanks around a name are part of it; Windows drops trailing ones (such
// names are refused there, see NamesWindowsCannotHoldAreRefused).
#ifdef _WIN32
const std::string TrailingBlank;
#else
const std::string TrailingBlank = " ";
#endif

std::string ReadAll(TStream& stream) {
    std::string content;
    char piece[4096];
    for (std::int64_t count; (count = stream.Read(piece, sizeof piece)) > 0;) {
        content.append(piece, static_cast<std::size_t>(count));
    }
    return content;
}

void WriteAll(TStream& stream, const std::string& content) {
    stream.WriteBuffer(content.data(), static_cast<std::int64_t>(content.size()));
}

// Stands in for the codec: writes "out:" and the source's content.
struct FakeWork {
    int Calls = 0;
    TFileTransform Transform() {
        return [this](TStream& source, TStream& output) {
            ++Calls;
            WriteAll(output, "out:" + ReadAll(source));
        };
    }
};

class FileOperationTest : public testing::TestWithParam<TDirection> {
protected:
    // Runs the operation from Source to Target in the parameter's direction.
    bool Run(const std::string& source, const std::string& target, RecordingDialogs& dialogs,
             const TFileTransform& transform) {
        TOperationRequest request;
        request.Direction = GetParam();
        request.Files = TFilePair::FromSourceAndTarget(GetParam(), Text(source), Text(target));
        request.Transform = transform;
        return RunOperation(request, u"Kennwort", dialogs);
    }
    bool Run(const std::string& source, const std::string& target, RecordingDialogs& dialogs) {
        return Run(source, target, dialogs, Work.Transform());
    }
    // Running from Folder/source to Target is refused with "Datei TARGET" and
    // Says, before anything is asked.
    void ExpectTargetRefused(const std::string& target, const std::u16string& says) {
        RecordingDialogs dialogs(true);
        EXPECT_FALSE(Run(Folder / "source", target, dialogs)) << target;
        EXPECT_EQ(dialogs.Errors, std::vector<std::u16string>{u"Datei " + Text(target) + says})
            << target;
        EXPECT_TRUE(dialogs.Questions.empty()) << target;
    }

    ScratchFolder Folder;
    FakeWork Work;
};

TEST_P(FileOperationTest, MissingSourceShowsOneErrorAndTouchesNothing) {
    WriteFile(Folder / "target", "old");
    RecordingDialogs dialogs(true);
    // Blanks around the name are part of it and shown as they are.
    const std::string source = Folder / (" no such file" + TrailingBlank);
    EXPECT_FALSE(Run(source, Folder / "target", dialogs));
    ASSERT_EQ(dialogs.Errors.size(), 1U);
    EXPECT_EQ(dialogs.Errors[0], u"Datei " + Text(source) + u" existiert nicht!");
    EXPECT_EQ(dialogs.Count(), 1U);
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(ReadFile(Folder / "target"), "old");
    EXPECT_EQ(Folder.Names(), std::set<std::string>{"target"});
}

TEST_P(FileOperationTest, MissingTargetIsCreatedWithoutQuestion) {
    WriteFile(Folder / "source", "data");
    RecordingDialogs dialogs(false);
    EXPECT_TRUE(Run(Folder / "source", Folder / "target", dialogs));
    EXPECT_EQ(dialogs.Count(), 0U);
    EXPECT_EQ(ReadFile(Folder / "target"), "out:data");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}

TEST_P(FileOperationTest, AnswerDecidesOverExistingTarget) {
    struct Case {
        bool Answer;
        bool Result;
        std::string Content;
    };
    for (const Case& c : {Case{false, false, "old"}, Case{true, true, "out:data"}}) {
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        const std::string target = folder / (" target with blanks" + TrailingBlank);
        WriteFile(target, "old");
        RecordingDialogs dialogs(c.Answer);
        EXPECT_EQ(Run(folder / "source", target, dialogs), c.Result);
        ASSERT_EQ(dialogs.Questions.size(), 1U);
        EXPECT_EQ(dialogs.Questions[0], u"Datei " + Text(target) +
                                            u" ist bereits vorhanden!\r\n\r\n"
                                            u"Datei im Ziel ersetzen?");
        EXPECT_EQ(dialogs.Count(), 1U);
        EXPECT_EQ(ReadFile(target), c.Content);
        EXPECT_EQ(folder.Names(),
                  (std::set<std::string>{"source", " target with blanks" + TrailingBlank}));
    }
}

#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
#endif

// A new encrypted file gets the source's bits less the umask, as cp gives
// them; a new decrypted file is its owner's alone, however open the encrypted
// one was; a replaced file of one's own keeps its bits, less set-user-ID,
// set-group-ID and sticky.
TEST_P(FileOperationTest, PermissionsComeFromSourceOrReplacedTarget) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits and no umask";
#else
    struct Case {
        mode_t Source;
        mode_t Umask;
        std::optional<mode_t> Target; // an existing target's bits
        mode_t Expected;
    };
    const std::vector<Case> cases = {
        {0600, 022, {}, 0600},    {0644, 022, {}, 0644},    {0666, 077, {}, 0600},
        {0755, 022, {}, 0755},    {0664, 002, {}, 0664},    {0666, 022, {}, 0644},
        {0644, 022, 0600, 0600},  {0600, 077, 0664, 0664},  {0644, 000, 0640, 0640},
        {0644, 022, 04755, 0755}, {0644, 022, 02750, 0750}, {0644, 022, 01666, 0666},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        ::chmod((folder / "source").c_str(), c.Source);
        if (c.Target) {
            WriteFile(folder / "target", "old");
            ::chmod((folder / "target").c_str(), *c.Target);
        }
        RecordingDialogs dialogs(true);
        const mode_t previous = ::umask(c.Umask);
        const bool result = Run(folder / "source", folder / "target", dialogs);
        ::umask(previous);
        ASSERT_TRUE(result);
        EXPECT_EQ(ReadFile(folder / "target"), "out:data");
        const bool newPlainFile = GetParam() == TDirection::Decrypt && !c.Target;
        EXPECT_EQ(ModeOf(folder / "target"), newPlainFile ? 0600 : c.Expected)
            << std::oct << "source " << c.Source << " umask " << c.Umask;
    }
#endif
}

// A target that someone else planted in a folder others may write takes
// nothing from its planter: a file of theirs passes on neither its bits nor
// its owner, and a link of theirs in a sticky, world-writable folder is not
// followed. One's own file and link, and a hard link to one's own file, are
// replaced as usual (the other name of a hard link keeps the old content).
TEST_P(FileOperationTest, PlantedTargetsTakeNothingFromThePlanter) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no owner, and links are POSIX here";
#else
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting as another user needs a privileged process";
    }
    constexpr uid_t Stranger = 4321;
    constexpr gid_t OwnGroup = 1234;
    enum class Plant {
        OwnFile,
        ForeignFile,
        ForeignLink,
        ForeignLinkOwnersFolder,
        OwnLink,
        HardLink
    };
    struct Case {
        Plant What;
        const char* Name;
        bool Refused;
        mode_t Mode; // of the published file; 0: the new-file rule
        gid_t Group; // of the published file
    };
    const std::vector<Case> cases = {
        {Plant::OwnFile, "own file 0640", false, 0640, OwnGroup},
        {Plant::ForeignFile, "foreign file 0666", false, 0, 0},
        {Plant::ForeignLink, "foreign link in /tmp", true, 0, 0},
        {Plant::ForeignLinkOwnersFolder, "link of the folder's owner", false, 0640, OwnGroup},
        {Plant::OwnLink, "own link in /tmp", false, 0640, OwnGroup},
        {Plant::HardLink, "hard link to own file", false, 0640, OwnGroup},
    };
    const mode_t newFileMode = GetParam() == TDirection::Decrypt ? 0600 : 0644;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        const std::string shared = folder / "shared";
        std::filesystem::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        if (c.What == Plant::ForeignLinkOwnersFolder) {
            ASSERT_EQ(::chown(shared.c_str(), Stranger, Stranger), 0);
        }
        WriteFile(folder / "source", "data");
        ::chmod((folder / "source").c_str(), 0644);
        // The user's own file elsewhere, which a link or hard link names.
        const std::string victim = folder / "victim";
        WriteFile(victim, "old");
        ASSERT_EQ(::chown(victim.c_str(), 0, OwnGroup), 0);
        ::chmod(victim.c_str(), 0640);
        const std::string target = shared + "/out.txt";
        switch (c.What) {
        case Plant::OwnFile:
            ASSERT_EQ(::rename(victim.c_str(), target.c_str()), 0);
            break;
        case Plant::ForeignFile:
            WriteFile(target, "planted");
            ASSERT_EQ(::chown(target.c_str(), Stranger, Stranger), 0);
            ::chmod(target.c_str(), 0666);
            break;
        case Plant::ForeignLink:
        case Plant::ForeignLinkOwnersFolder:
        case Plant::OwnLink:
            std::filesystem::create_symlink(victim, target);
            if (c.What != Plant::OwnLink) {
                ASSERT_EQ(::lchown(target.c_str(), Stranger, Stranger), 0);
            }
            break;
        case Plant::HardLink:
            ASSERT_EQ(::link(victim.c_str(), target.c_str()), 0);
            break;
        }
        RecordingDialogs dialogs(true);
        const mode_t previous = ::umask(022);
        bool written = false;
        std::string refusal;
        try {
            written = Run(folder / "source", target, dialogs);
        } catch (const TUserFacingError& error) {
            refusal = error.what();
        }
        ::umask(previous);
        if (refusal.empty() && !dialogs.Errors.empty()) {
            refusal = ToUtf8(dialogs.Errors.front());
        }
        EXPECT_EQ(written, !c.Refused);
        const bool isLink = c.What == Plant::ForeignLink || c.What == Plant::OwnLink ||
                            c.What == Plant::ForeignLinkOwnersFolder;
        if (c.Refused) {
            EXPECT_EQ(refusal, "Datei " + target +
                                   " ist ein symbolischer Link eines anderen Benutzers in einem "
                                   "gemeinsam beschreibbaren Verzeichnis und wird nicht verfolgt!");
            EXPECT_EQ(ReadFile(victim), "old");
            EXPECT_TRUE(std::filesystem::is_symlink(target));
            // Refused before the question whether to replace it.
            EXPECT_TRUE(dialogs.Questions.empty());
            continue;
        }
        EXPECT_TRUE(dialogs.Errors.empty());
        const std::string published = isLink ? victim : target;
        EXPECT_EQ(ReadFile(published), "out:data");
        if (isLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(target));
        }
        if (c.What == Plant::HardLink) {
            EXPECT_EQ(ReadFile(victim), "old");
        }
        struct stat info {};
        ASSERT_EQ(::stat(published.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0U);
        EXPECT_EQ(info.st_gid, c.Group);
        EXPECT_EQ(info.st_mode & 07777, c.Mode != 0 ? c.Mode : newFileMode);
    }
#endif
}

// While the output is written nobody else can read it: it has no name at
// all, or (where the file system cannot make unnamed files) a hidden one that
// only its owner may read. A failure removes it either way.
TEST_P(FileOperationTest, OutputIsPrivateWhileWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "mode bits and unnamed files are POSIX; see OutputIsClosedToOthersWhileWritten";
#else
    struct Case {
        bool Unnamed;
        std::size_t NewEntries;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        TPrivateFile::SetUnnamedAllowed(c.Unnamed);
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        const mode_t previous = ::umask(0);
        std::set<std::string> seen;
        for (bool fail : {false, true}) {
            ::unlink((folder / "target").c_str());
            RecordingDialogs dialogs(true);
            auto look = [&](TStream& source, TStream& output) {
                WriteAll(output, std::string(300000, 'p') + ReadAll(source));
                for (const std::string& name : folder.Names()) {
                    if (name != "source") {
                        seen.insert(name);
                        EXPECT_EQ(ModeOf(folder / name), 0600U) << name;
                    }
                }
                if (fail) {
                    throw Exception("TFakeStream.Write - Disk full.");
                }
            };
            if (fail) {
                EXPECT_THROW(Run(folder / "source", folder / "target", dialogs, look), Exception);
                EXPECT_EQ(folder.Names(), std::set<std::string>{"source"});
            } else {
                EXPECT_TRUE(Run(folder / "source", folder / "target", dialogs, look));
                EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
            }
        }
        ::umask(previous);
        TPrivateFile::SetUnnamedAllowed(true);
        EXPECT_EQ(seen.size(), c.NewEntries * 2) << (c.Unnamed ? "unnamed" : "named");
        for (const std::string& name : seen) {
            EXPECT_EQ(name.rfind(".zweifisch-", 0), 0U) << name;
        }
    }
#endif
}

TEST_P(FileOperationTest, FailureMidwayKeepsOldTargetAndLeavesNoTemporaryFile) {
    WriteFile(Folder / "source", "data");
    const std::string old(100000, 'o');
    WriteFile(Folder / "target", old);
    RecordingDialogs dialogs(true);
    auto failing = [&](TStream& /*source*/, TStream& output) {
        WriteAll(output, std::string(300000, 'h'));
        throw Exception("TFakeStream.Write - Disk full.");
    };
    EXPECT_THROW(Run(Folder / "source", Folder / "target", dialogs, failing), Exception);
    EXPECT_EQ(ReadFile(Folder / "target"), old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}

TEST_P(FileOperationTest, SameFileIsRefusedAndNothingIsTouched) {
    WriteFile(Folder / "source", "data");
    std::set<std::string> names = {"source", "hardlink", "sub"};
    std::filesystem::create_hard_link(PathOf(Folder / "source"), PathOf(Folder / "hardlink"));
    std::filesystem::create_directory(PathOf(Folder / "sub"));
    std::vector<std::string> spellings = {Folder / "source", Folder / "hardlink",
                                          Folder.Path() + "/./sub/../source",
                                          Folder.Path() + "//source"};
#ifdef _WIN32
    // Windows also separates with backslashes and ignores the case of names.
    spellings.push_back(Folder.Path() + "\\sub\\..\\SOURCE");
#else
    std::filesystem::create_symlink(Folder / "source", Folder / "symlink");
    names.insert("symlink");
    spellings.push_back(Folder / "symlink");
#endif
    for (const std::string& target : spellings) {
        RecordingDialogs dialogs(true);
        EXPECT_FALSE(Run(Folder / "source", target, dialogs)) << target;
        ASSERT_EQ(dialogs.Errors.size(), 1U) << target;
        EXPECT_EQ(dialogs.Errors[0], u"Datei " + Text(target) + u" ist zugleich Quelle und Ziel!");
        EXPECT_EQ(dialogs.Count(), 1U) << target;
    }
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(ReadFile(Folder / "source"), "data");
    EXPECT_EQ(Folder.Names(), names);
}

TEST_P(FileOperationTest, TargetInAMissingFolderFailsInGerman) {
    WriteFile(Folder / "source", "data");
    RecordingDialogs dialogs(true);
    try {
        Run(Folder / "source", Folder / "missing/target", dialogs);
        ADD_FAILURE() << "no error";
    } catch (const TUserFacingError& error) {
        EXPECT_EQ(FromUtf8(error.what()), u"Im Verzeichnis " + Text(Folder / "missing") +
                                              u" kann keine Datei angelegt werden: Datei oder "
                                              u"Verzeichnis nicht gefunden");
    }
    EXPECT_EQ(dialogs.Count(), 0U);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source"}));
}

// What a target name stands for decides what happens: a regular file or a
// link (also a dangling one) is replaced on "Ja", the link staying and the
// file it names being replaced in its own folder; anything else is refused
// before any work.
TEST_P(FileOperationTest, TargetKindsAndTheAnswer) {
#ifdef _WIN32
    GTEST_SKIP()
        << "symbolic links, FIFOs and device nodes are POSIX; see NamesWindowsCannotHoldAreRefused";
#else
    enum class Kind { Regular, Missing, Link, DanglingLink, Fifo, Device, Folder, LinkToFifo };
    struct Case {
        Kind What;
        const char* Name;
        bool Asks;    // the replace question comes
        bool Refused; // "keine gewöhnliche Datei"
    };
    const std::vector<Case> cases = {
        {Kind::Regular, "regular", true, false}, {Kind::Missing, "missing", false, false},
        {Kind::Link, "link", true, false},       {Kind::DanglingLink, "dangling link", true, false},
        {Kind::Fifo, "fifo", false, true},       {Kind::Device, "device", false, true},
        {Kind::Folder, "folder", false, true},   {Kind::LinkToFifo, "link to fifo", false, true},
    };
    for (const Case& c : cases) {
        for (bool answer : {false, true}) {
            ScratchFolder folder;
            std::filesystem::create_directory(folder / "elsewhere");
            WriteFile(folder / "source", "data");
            const std::string target = folder / "target";
            const std::string named = folder / "elsewhere/file"; // what a link names
            switch (c.What) {
            case Kind::Regular:
                WriteFile(target, "old");
                break;
            case Kind::Missing:
                break;
            case Kind::Link:
                WriteFile(named, "old");
                std::filesystem::create_symlink("elsewhere/file", target);
                break;
            case Kind::DanglingLink:
                std::filesystem::create_symlink("elsewhere/file", target);
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
                break;
            case Kind::Device:
                // The zero-filled, always-full device, made in the scratch folder.
                if (::mknod(target.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
                    continue; // needs privileges
                }
                break;
            case Kind::Folder:
                std::filesystem::create_directory(target);
                break;
            case Kind::LinkToFifo:
                ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0);
                std::filesystem::create_symlink("elsewhere/file", target);
                break;
            }
            const auto before = folder.Names();
            RecordingDialogs dialogs(answer);
            const bool written = !c.Refused && (!c.Asks || answer);
            EXPECT_EQ(Run(folder / "source", target, dialogs), written) << c.Name << answer;
            EXPECT_EQ(dialogs.Questions.size(), c.Asks ? 1U : 0U) << c.Name;
            if (c.Refused) {
                EXPECT_EQ(dialogs.Errors,
                          std::vector<std::u16string>{u"Datei " + Text(target) +
                                                      u" ist keine gewöhnliche Datei!"})
                    << c.Name;
            } else {
                EXPECT_TRUE(dialogs.Errors.empty()) << c.Name;
            }
            const bool isLink = c.What == Kind::Link || c.What == Kind::DanglingLink;
            if (written) {
                EXPECT_EQ(ReadFile(isLink ? named : target), "out:data") << c.Name;
            } else if (c.What == Kind::Regular || c.What == Kind::Link) {
                EXPECT_EQ(ReadFile(isLink ? named : target), "old") << c.Name;
            }
            if (isLink || c.What == Kind::LinkToFifo) {
                EXPECT_TRUE(std::filesystem::is_symlink(target)) << c.Name;
            }
            auto after = before;
            if (written && c.What == Kind::Missing) {
                after.insert("target");
            }
            EXPECT_EQ(folder.Names(), after) << c.Name;
            EXPECT_EQ(Work.Calls > 0, written) << c.Name;
            Work.Calls = 0;
        }
    }
#endif
}

// Without consent to replace, a file that takes the name during the run
// (another program writing the same new target) stays, and the run fails.
TEST_P(FileOperationTest, NameTakenDuringTheRunIsNotReplaced) {
    for (bool unnamed : {true, false}) {
        TPrivateFile::SetUnnamedAllowed(unnamed);
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        RecordingDialogs dialogs(true);
        auto racing = [&](TStream& source, TStream& output) {
            WriteAll(output, ReadAll(source));
            WriteFile(folder / "target", "the other one");
        };
        try {
            Run(folder / "source", folder / "target", dialogs, racing);
            ADD_FAILURE() << "no error";
        } catch (const TUserFacingError& error) {
            EXPECT_EQ(FromUtf8(error.what()),
                      u"Datei " + Text(folder / "target") + u" ist bereits vorhanden!");
        }
        TPrivateFile::SetUnnamedAllowed(true);
        EXPECT_EQ(dialogs.Count(), 0U);
        EXPECT_EQ(ReadFile(folder / "target"), "the other one");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
    }
}

// The output goes only through the descriptor that made it: swapping its
// hidden name for a link to another file during the run sends nothing there.
TEST_P(FileOperationTest, SwappedTemporaryNameReceivesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    TPrivateFile::SetUnnamedAllowed(false);
    WriteFile(Folder / "source", "secret");
    WriteFile(Folder / "victim", "victim's own");
    RecordingDialogs dialogs(true);
    auto swapping = [&](TStream& source, TStream& output) {
        for (const std::string& name : Folder.Names()) {
            if (name.rfind(".zweifisch-", 0) == 0) {
                ::unlink((Folder / name).c_str());
                std::filesystem::create_symlink(Folder / "victim", Folder / name);
            }
        }
        WriteAll(output, ReadAll(source));
    };
    EXPECT_THROW(Run(Folder / "source", Folder / "target", dialogs, swapping), TUserFacingError);
    TPrivateFile::SetUnnamedAllowed(true);
    EXPECT_EQ(ReadFile(Folder / "victim"), "victim's own");
    EXPECT_FALSE(std::filesystem::exists(Folder / "target"));
#endif
}

TEST_P(FileOperationTest, UnreadableSourceIsReportedInGermanAndNothingIsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no mode bits that keep the owner out";
#else
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    WriteFile(Folder / "source", "data");
    WriteFile(Folder / "target", "old");
    std::filesystem::permissions(Folder / "source", std::filesystem::perms::none);
    RecordingDialogs dialogs(true);
    EXPECT_FALSE(Run(Folder / "source", Folder / "target", dialogs));
    std::filesystem::permissions(Folder / "source", std::filesystem::perms::owner_all);
    ASSERT_EQ(dialogs.Errors.size(), 1U);
    EXPECT_EQ(dialogs.Errors[0], u"Datei " + Text(Folder / "source") +
                                     u" kann nicht gelesen werden: Zugriff verweigert");
    EXPECT_EQ(dialogs.Count(), 1U);
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(ReadFile(Folder / "target"), "old");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
#endif
}

TEST_P(FileOperationTest, RelativeNamesWorkInTheCurrentFolder) {
    WriteFile(Folder / "source", "data");
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path());
    RecordingDialogs dialogs(true);
    bool result = Run("source", "target", dialogs);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(result);
    EXPECT_EQ(ReadFile(Folder / "target"), "out:data");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}

// A file nobody may write (Windows: read-only) is replaced on consent and
// stays so; a new encrypted file from such a source is made so too (a new
// decrypted file is 0600, whatever its source).
TEST_P(FileOperationTest, ReadOnlyFilesStayReadOnly) {
    using std::filesystem::perms;
    const perms writable = perms::owner_write | perms::group_write | perms::others_write;
    auto readOnly = [&](const std::string& name) {
        return (std::filesystem::status(PathOf(name)).permissions() & writable) == perms::none;
    };
    WriteFile(Folder / "source", "data");
    WriteFile(Folder / "target", "old");
    std::filesystem::permissions(PathOf(Folder / "target"), writable,
                                 std::filesystem::perm_options::remove);
    RecordingDialogs dialogs(true);
    EXPECT_TRUE(Run(Folder / "source", Folder / "target", dialogs));
    EXPECT_EQ(ReadFile(Folder / "target"), "out:data");
    EXPECT_TRUE(readOnly(Folder / "target"));
    std::filesystem::permissions(PathOf(Folder / "source"), writable,
                                 std::filesystem::perm_options::remove);
    EXPECT_TRUE(Run(Folder / "source", Folder / "new", dialogs));
    // A new decrypted file is private to its owner instead (0600).
    EXPECT_EQ(readOnly(Folder / "new"), GetParam() == TDirection::Encrypt);
    for (const char* name : {"source", "target", "new"}) {
        std::filesystem::permissions(PathOf(Folder / name), perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

// Two files are two files, whatever their content: the second is a target
// like any other (asked about, replaced), not the source itself.
TEST_P(FileOperationTest, DifferentFilesAreNotTheSameFile) {
    WriteFile(Folder / "source", "same");
    WriteFile(Folder / "other", "same");
    RecordingDialogs dialogs(true);
    EXPECT_TRUE(Run(Folder / "source", Folder / "other", dialogs));
    EXPECT_TRUE(dialogs.Errors.empty());
    EXPECT_EQ(dialogs.Questions.size(), 1U);
    EXPECT_EQ(ReadFile(Folder / "other"), "out:same");
}

// The output is made in the target's folder however the path is spelled (on
// Windows with backslashes and a drive), not in the current folder.
TEST_P(FileOperationTest, OutputIsMadeInTheTargetsOwnFolder) {
    TPrivateFile::SetUnnamedAllowed(false); // so that the output shows up by name
    ScratchFolder elsewhere;
    WriteFile(Folder / "source", "data");
    std::string target = Utf8Of(PathOf(Folder / "out.enc").make_preferred());
    ASSERT_TRUE(PathOf(target).is_absolute()) << target;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(PathOf(elsewhere.Path()));
    std::set<std::string> seenThere;
    std::set<std::string> seenHere;
    auto look = [&](TStream& source, TStream& output) {
        WriteAll(output, ReadAll(source));
        seenThere = Folder.Names();
        seenHere = elsewhere.Names();
    };
    RecordingDialogs dialogs(true);
    const bool result = Run(Folder / "source", target, dialogs, look);
    std::filesystem::current_path(previous);
    TPrivateFile::SetUnnamedAllowed(true);
    EXPECT_TRUE(result);
    EXPECT_TRUE(seenHere.empty());
    ASSERT_EQ(seenThere.size(), 2U);
    EXPECT_EQ(seenThere.begin()->rfind(".zweifisch-", 0), 0U) << *seenThere.begin();
    EXPECT_EQ(ReadFile(Folder / "out.enc"), "data");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"out.enc", "source"}));
}

// A run that dies while the output is written leaves nothing behind: the
// output has no name (Linux), or the system deletes it when the dead
// process's handles close (Windows).
TEST(FileOperationDeathTest, KilledRunLeavesNothing) {
    // The dying run is another process that runs this test again up to the
    // death; it finds the parent's folder through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const variable = "ZWEIFISCH_TEST_DYING_RUN_FOLDER";
    std::optional<ScratchFolder> scratch;
    std::string folder;
    if (const char* given = std::getenv(variable); given != nullptr && *given != '\0') {
        folder = given;
    } else {
        scratch.emplace();
        folder = scratch->Path();
        WriteFile(folder + "/source", "data");
        SetVariable(variable, folder);
    }
    auto dying = [&](TStream& input, TStream& output) {
        // More than the output buffer holds: the bytes reach the file.
        WriteAll(output, std::string(600000, 'k') + ReadAll(input));
        std::_Exit(3);
    };
    TOperationRequest request;
    request.Files = {FromUtf8(folder + "/source"), FromUtf8(folder + "/target")};
    request.Transform = dying;
    EXPECT_EXIT(
        {
            RecordingDialogs dialogs(true);
            RunOperation(request, u"Kennwort", dialogs);
        },
        testing::ExitedWithCode(3), "");
    SetVariable(variable, "");
    ASSERT_TRUE(scratch.has_value());
    EXPECT_EQ(scratch->Names(), std::set<std::string>{"source"});
}

#ifdef _WIN32
// While the output is written nobody else can open it, and it is marked to be
// deleted when closed.
TEST_P(FileOperationTest, OutputIsClosedToOthersWhileWritten) {
    WriteFile(Folder / "source", "data");
    std::vector<std::string> temporary;
    auto look = [&](TStream& source, TStream& output) {
        WriteAll(output, ReadAll(source));
        for (const std::string& name : Folder.Names()) {
            if (name.rfind(".zweifisch-", 0) == 0) {
                temporary.push_back(name);
                std::ifstream other(PathOf(Folder / name), std::ios::binary);
                EXPECT_FALSE(other.is_open()) << name;
            }
        }
    };
    RecordingDialogs dialogs(true);
    EXPECT_TRUE(Run(Folder / "source", Folder / "target", dialogs, look));
    EXPECT_LE(temporary.size(), 1U);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}

// A program that holds the target open for a moment (a virus scanner looking
// at a fresh file) delays the replacement; one that keeps holding it makes it
// fail in German, keeping the old target and leaving nothing behind.
TEST_P(FileOperationTest, ReplacementWaitsForABriefHolderOfTheTarget) {
    struct Case {
        DWORD HoldMs;
        bool Replaced;
    };
    for (const Case& c : {Case{150, true}, Case{1500, false}}) {
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        WriteFile(folder / "target", "old");
        HANDLE holder = INVALID_HANDLE_VALUE;
        auto holding = [&](TStream& source, TStream& output) {
            WriteAll(output, "out:" + ReadAll(source));
            holder = ::CreateFileW(PathOf(folder / "target").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
        };
        std::thread release([&] {
            ::Sleep(c.HoldMs);
            ::CloseHandle(holder);
        });
        RecordingDialogs dialogs(true);
        bool result = false;
        std::u16string error;
        try {
            result = Run(folder / "source", folder / "target", dialogs, holding);
        } catch (const TUserFacingError& failure) {
            error = FromUtf8(failure.what());
        }
        if (!c.Replaced) {
            // Before the holder lets go.
            EXPECT_EQ(ReadFile(folder / "target"), "old");
            EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
        }
        release.join();
        EXPECT_EQ(result, c.Replaced);
        if (c.Replaced) {
            EXPECT_EQ(ReadFile(folder / "target"), "out:data");
        } else {
            EXPECT_EQ(error.rfind(
                          u"Datei " + Text(folder / "target") + u" kann nicht ersetzt werden: ", 0),
                      0U)
                << ToUtf8(error);
        }
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
    }
}

// Names Windows cannot hold as typed are refused before any work: device
// names (in any folder, with any extension) as no regular file, names with
// a trailing dot or blank (Windows would write another file).
TEST_P(FileOperationTest, NamesWindowsCannotHoldAreRefused) {
    WriteFile(Folder / "source", "data");
    WriteFile(Folder / "target", "old");
    struct Case {
        std::string Target;
        std::u16string Text;
    };
    const std::vector<Case> cases = {
        {"NUL", u" ist keine gewöhnliche Datei!"},
        {Folder / "nul.txt", u" ist keine gewöhnliche Datei!"},
        {Folder / "COM1.enc", u" ist keine gewöhnliche Datei!"},
        {Folder / "Con", u" ist keine gewöhnliche Datei!"},
        {Folder / "target.", u" hat einen unzulässigen Namen (Punkt oder Leerzeichen am Ende)!"},
        {Folder / "target ", u" hat einen unzulässigen Namen (Punkt oder Leerzeichen am Ende)!"},
    };
    for (const Case& c : cases) {
        ExpectTargetRefused(c.Target, c.Text);
    }
    // The same for a source.
    RecordingDialogs dialogs(true);
    EXPECT_FALSE(Run(Folder / "source.", Folder / "new", dialogs));
    EXPECT_EQ(dialogs.Errors.size(), 1U);
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(ReadFile(Folder / "target"), "old");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}
#endif

// Names under which no file can be made are refused before any work, with
// the whole name in the message: a name ending in a separator (a folder,
// existing or not) and names too long for the file system or the system.
TEST_P(FileOperationTest, NamesThatCanHoldNoFileAreRefused) {
    WriteFile(Folder / "source", "data");
    std::filesystem::create_directory(PathOf(Folder / "files"));
#ifdef _WIN32
    constexpr std::size_t PathLimit = 32767; // UTF-16 units
#else
    constexpr std::size_t PathLimit = 4095; // bytes
#endif
    std::string deep = Folder.Path();
    while (deep.size() <= PathLimit) {
        deep += "/" + std::string(200, 'd');
    }
    struct Case {
        std::string Target;
        std::u16string Text;
    };
    const std::vector<Case> cases = {
        {Folder / "files/", u" ist ein Verzeichnis!"},
        {Folder / "neu/", u" ist ein Verzeichnis!"},
        {Folder / (std::string(256, 'n') + ".enc"),
         u" hat einen Namensteil, der für das Dateisystem zu lang ist!"},
        {deep + "/x.enc", u" hat einen Pfad, der für das System zu lang ist!"},
    };
    for (const Case& c : cases) {
        ExpectTargetRefused(c.Target, c.Text);
    }
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"files", "source"}));
    EXPECT_TRUE(std::filesystem::is_empty(PathOf(Folder / "files")));
}

// The real operations on content that text mode would change (CR, LF,
// Ctrl+Z, NUL) and under a name with umlauts and the euro sign.
TEST(FileOperationsTest, BinaryContentAndUnicodeNamesRoundTrip) {
    ScratchFolder folder;
    std::string content;
    for (int i = 0; i < 3000; ++i) {
        content += static_cast<char>(i % 256);
        content += "\r\n\x1A\n\r"[i % 5];
    }
    const std::string plain = folder / "Grüße für 5 €.bin";
    const std::string encrypted = folder / "Grüße für 5 €.bin.enc";
    const std::string back = folder / "zurück €.bin";
    WriteFile(plain, content);
    RecordingDialogs dialogs(true);
    ASSERT_TRUE(RunOperation(TDirection::Encrypt, {FromUtf8(plain), FromUtf8(encrypted)},
                             u"Kennwort", dialogs));
    EXPECT_EQ(ReadFile(encrypted).size(), content.size() + 8);
    ASSERT_TRUE(RunOperation(TDirection::Decrypt, {FromUtf8(back), FromUtf8(encrypted)},
                             u"Kennwort", dialogs));
    EXPECT_EQ(ReadFile(back), content);
    EXPECT_EQ(dialogs.Count(), 0U);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"Grüße für 5 €.bin", "Grüße für 5 €.bin.enc",
                                                     "zurück €.bin"}));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, FileOperationTest,
                         testing::Values(TDirection::Encrypt, TDirection::Decrypt),
                         [](const auto& info) {
                             return info.param == TDirection::Encrypt ? "Encrypt" : "Decrypt";
                         });

} // namespace

} // namespace zweifisch
