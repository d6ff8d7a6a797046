#include "operations/FileOperation.h"

#include "platform/Exception.h"
#include "platform/TextEncoding.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

namespace {

std::string Utf8(const std::u16string& text) {
    return ToUtf8(text);
}

// Stands in for the codec: writes "out:" and the source's content.
struct FakeWork {
    TFileDirection Direction;
    int Calls = 0;
    TFileTransform Transform() {
        return [this](const std::u16string& plain, const std::u16string& encrypted) {
            ++Calls;
            bool encrypting = Direction == TFileDirection::fdEncrypt;
            WriteFile(Utf8(encrypting ? encrypted : plain),
                      "out:" + ReadFile(Utf8(encrypting ? plain : encrypted)));
        };
    }
};

class FileOperationTest : public testing::TestWithParam<TFileDirection> {
protected:
    // Runs the operation from Source to Target in the parameter's direction.
    bool Run(const std::string& source, const std::string& target, RecordingDialogs& dialogs,
             const TFileTransform& transform) {
        bool encrypting = GetParam() == TFileDirection::fdEncrypt;
        std::u16string s = Text(source);
        std::u16string t = Text(target);
        return RunFileOperation(GetParam(), encrypting ? s : t, encrypting ? t : s, dialogs,
                                transform);
    }
    bool Run(const std::string& source, const std::string& target, RecordingDialogs& dialogs) {
        return Run(source, target, dialogs, Work.Transform());
    }

    ScratchFolder Folder;
    FakeWork Work{GetParam()};
};

TEST_P(FileOperationTest, MissingSourceShowsOneErrorAndTouchesNothing) {
    WriteFile(Folder / "target", "old");
    RecordingDialogs dialogs(true);
    // Blanks around the name are part of it and shown as they are.
    const std::string source = Folder / " no such file ";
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
        const std::string target = folder / " target with blanks ";
        WriteFile(target, "old");
        RecordingDialogs dialogs(c.Answer);
        EXPECT_EQ(Run(folder / "source", target, dialogs), c.Result);
        ASSERT_EQ(dialogs.Questions.size(), 1U);
        EXPECT_EQ(dialogs.Questions[0], u"Datei " + Text(target) +
                                            u" ist bereits vorhanden!\r\n\r\n"
                                            u"Datei im Ziel ersetzen?");
        EXPECT_EQ(dialogs.Count(), 1U);
        EXPECT_EQ(ReadFile(target), c.Content);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", " target with blanks "}));
    }
}

TEST_P(FileOperationTest, NewFileGetsPermissionsOfAPlainlyCreatedFile) {
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        ScratchFolder folder;
        WriteFile(folder / "source", "data");
        RecordingDialogs dialogs(true);
        mode_t previous = ::umask(mask);
        bool result = Run(folder / "source", folder / "target", dialogs);
        ::umask(previous);
        ASSERT_TRUE(result);
        struct stat info {};
        ASSERT_EQ(::stat((folder / "target").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_P(FileOperationTest, FailureMidwayKeepsOldTargetAndLeavesNoTemporaryFile) {
    WriteFile(Folder / "source", "data");
    const std::string old(100000, 'o');
    WriteFile(Folder / "target", old);
    RecordingDialogs dialogs(true);
    bool encrypting = GetParam() == TFileDirection::fdEncrypt;
    auto failing = [&](const std::u16string& plain, const std::u16string& encrypted) {
        WriteFile(Utf8(encrypting ? encrypted : plain), "half written");
        throw Exception("TFakeStream.Write - Disk full.");
    };
    EXPECT_THROW(Run(Folder / "source", Folder / "target", dialogs, failing), Exception);
    EXPECT_EQ(ReadFile(Folder / "target"), old);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "target"}));
}

TEST_P(FileOperationTest, SameFileIsRefusedAndNothingIsTouched) {
    WriteFile(Folder / "source", "data");
    std::filesystem::create_symlink(Folder / "source", Folder / "symlink");
    std::filesystem::create_hard_link(Folder / "source", Folder / "hardlink");
    std::filesystem::create_directory(Folder / "sub");
    const std::vector<std::string> spellings = {
        Folder / "source", Folder / "symlink", Folder / "hardlink",
        Folder.Path() + "/./sub/../source", Folder.Path() + "//source"};
    for (const std::string& target : spellings) {
        RecordingDialogs dialogs(true);
        EXPECT_FALSE(Run(Folder / "source", target, dialogs)) << target;
        ASSERT_EQ(dialogs.Errors.size(), 1U) << target;
        EXPECT_EQ(dialogs.Errors[0], u"Datei " + Text(target) + u" ist zugleich Quelle und Ziel!");
        EXPECT_EQ(dialogs.Count(), 1U) << target;
    }
    EXPECT_EQ(Work.Calls, 0);
    EXPECT_EQ(ReadFile(Folder / "source"), "data");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "symlink", "hardlink", "sub"}));
}

TEST_P(FileOperationTest, TargetThatCannotBeReplacedFailsCleanly) {
    WriteFile(Folder / "source", "data");
    std::filesystem::create_directory(Folder / "folder");
    WriteFile(Folder / "folder/inside", "kept");
    RecordingDialogs dialogs(true);
    // A folder is no file: no question, and the rename over it fails.
    EXPECT_THROW(Run(Folder / "source", Folder / "folder", dialogs), Exception);
    EXPECT_EQ(dialogs.Count(), 0U);
    EXPECT_EQ(ReadFile(Folder / "folder/inside"), "kept");
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "folder"}));
    // A folder that does not exist: the temporary file cannot be made.
    EXPECT_THROW(Run(Folder / "source", Folder / "missing/target", dialogs), Exception);
    EXPECT_EQ(Folder.Names(), (std::set<std::string>{"source", "folder"}));
}

TEST_P(FileOperationTest, UnreadableSourceIsReportedInGermanAndNothingIsWritten) {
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

INSTANTIATE_TEST_SUITE_P(BothDirections, FileOperationTest,
                         testing::Values(TFileDirection::fdEncrypt, TFileDirection::fdDecrypt),
                         [](const auto& info) {
                             return info.param == TFileDirection::fdEncrypt ? "Encrypt" : "Decrypt";
                         });

} // namespace
