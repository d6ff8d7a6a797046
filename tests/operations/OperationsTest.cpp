/*
 * Exercises the encrypt and decrypt operations end to end on files in a scratch folder, driving
 * RunOperation with a password, recording dialogs and, in one test, a progress callback. Each test
 * writes its inputs, runs one or more operations, and then checks the bytes written, the errors
 * and questions recorded, and the set of names left in the folder. Encrypted outputs are checked
 * by length and against a reference decryptor, and decrypted back to compare with the plain text.
 * FileSizeLimit lowers the process's file size limit for one scope so that writes fail partway,
 * which shows what a failed output leaves behind.
 */
#include "operations/FileOperation.h"

#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "support/FormatReference.h"
#include "support/PageCache.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace zweifisch {

namespace {

// Only the two sizes go into the failure message, so a mismatch between multi-megabyte strings
// does not fill the log with their bytes.
testing::AssertionResult SameContent(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "contents differ: " << actual.size() << " bytes instead of " << expected.size();
}

// The password holds a character outside ASCII; reference::Utf16Seed is given the same UTF-16
// text, so both sides must treat it alike.
const std::u16string Password = u"Schlüssel";

// Every encryption chooses a fresh nonce, also on the bulk path of large
// files: two encryptions of one file with one password share neither their
// nonce nor any block of their body.
TEST(OperationsTest, TwoEncryptionsOfALargeFileDiffer) {
    ScratchFolder folder;
    // 3 MiB plus 5 bytes: large enough for the bulk path, with a tail that fills no whole 16-byte
    // block.
    const std::string plain = SomeBytes(std::size_t{3} * 1024 * 1024 + 5);
    WriteFile(folder / "plain", plain);
    // Dialogs built with true answer yes, as those built with false answer "Nein" in the
    // plausibility tests.
    RecordingDialogs dialogs(true);
    ASSERT_TRUE(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "one")},
                             Password, dialogs));
    ASSERT_TRUE(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "two")},
                             Password, dialogs));
    const std::string one = ReadFile(folder / "one");
    const std::string two = ReadFile(folder / "two");
    // The output is the plain text's length plus 8, the nonce compared on the next lines taking
    // those first 8 bytes.
    ASSERT_EQ(one.size(), plain.size() + 8);
    ASSERT_EQ(two.size(), one.size());
    EXPECT_NE(one.substr(0, 8), two.substr(0, 8)) << "the same nonce twice";
    std::size_t sameBlocks = 0;
    // Walks the body in 16-byte blocks after the nonce; here the body is 3145733 bytes, so 196608
    // whole blocks are compared and the last 5 bytes are skipped by the bound.
    for (std::size_t at = 8; at + 16 <= one.size(); at += 16) {
        sameBlocks += one.compare(at, 16, two, at, 16) == 0 ? 1 : 0;
    }
    EXPECT_EQ(sameBlocks, 0U);
    // Both outputs must still decrypt to the plain text, so the differences come from fresh nonces
    // and not from a broken output.
    for (const char* name : {"one", "two"}) {
        ASSERT_TRUE(RunOperation(TDirection::Decrypt, {Text(folder / "back"), Text(folder / name)},
                                 Password, dialogs));
        EXPECT_TRUE(SameContent(ReadFile(folder / "back"), plain));
    }
}

// A large output is written once and not read again soon: both directions
// send it past the cache to the disk, all but a page where one buffer's
// output meets the next, and the file is the same.
TEST(OperationsTest, LargeOutputsGoPastTheCache) {
    ScratchFolder folder;
    const std::string plain = SomeBytes(std::size_t{6} * 1024 * 1024 + 5);
    WriteFile(folder / "plain", plain);
    {
        // The probe opens a file in the same folder only to ask whether its file system takes
        // direct writes; without them every page would be cached and the bound below could not
        // hold.
        const int probe = OpenDescriptor(folder / "plain", TOpenAccess::oaRead);
        const bool suitable = DirectWritesSuitable(probe);
        CloseDescriptor(probe);
        if (!suitable) {
            GTEST_SKIP() << "the temporary folder's file system takes no direct writes";
        }
    }
    RecordingDialogs dialogs(true);
    ASSERT_TRUE(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "sealed")},
                             Password, dialogs));
    // Used only in the failure messages, to show how many pages the file spans.
    const std::size_t pages = plain.size() / DirectWriteAlignment;
    // Up to 16 cached pages are allowed for the places where one buffer's output meets the next;
    // the rest must have gone past the cache.
    EXPECT_LE(CachedPages(folder / "sealed"), 16U) << "of " << pages;
    ASSERT_TRUE(RunOperation(TDirection::Decrypt, {Text(folder / "back"), Text(folder / "sealed")},
                             Password, dialogs));
    EXPECT_LE(CachedPages(folder / "back"), 16U) << "of " << pages;
    EXPECT_TRUE(SameContent(ReadFile(folder / "back"), plain));
}

// Refusals come before any question: decrypting with a wrong password onto a
// folder is refused at once, without first asking whether to decrypt content
// that does not fit its name; onto a file, the content question comes before
// the replace question.
TEST(OperationsTest, RefusalsComeBeforeTheContentQuestionAndItBeforeReplacing) {
    ScratchFolder folder;
    std::string text;
    // 200 lines of plain text give content the check can judge under the .txt extension.
    for (int line = 0; line < 200; ++line) {
        text += "Zeile " + std::to_string(line) + " des Berichts\n";
    }
    WriteFile(folder / "Bericht.txt", text);
    RecordingDialogs dialogs(true);
    ASSERT_TRUE(RunOperation(TDirection::Encrypt,
                             {Text(folder / "Bericht.txt"), Text(folder / "Bericht.enc")}, Password,
                             dialogs));
    // A directory named like a text file: decrypting onto it must fail on the kind of target
    // alone.
    std::filesystem::create_directory(folder / "Ziel.txt");
    RecordingDialogs ontoFolder(true);
    EXPECT_FALSE(RunOperation(TDirection::Decrypt,
                              {Text(folder / "Ziel.txt"), Text(folder / "Bericht.enc")},
                              u"falsches Kennwort", ontoFolder));
    // Exactly this one error and no question: the refusal came before the wrong password's content
    // could be judged.
    EXPECT_EQ(ontoFolder.Errors, std::vector<std::u16string>{u"Datei " + Text(folder / "Ziel.txt") +
                                                             u" ist keine gewöhnliche Datei!"});
    EXPECT_TRUE(ontoFolder.Questions.empty());

    WriteFile(folder / "Alt.txt", "alt");
    // These dialogs answer no, so the content question, once asked, stops the run.
    RecordingDialogs ontoFile(false);
    EXPECT_FALSE(RunOperation(TDirection::Decrypt,
                              {Text(folder / "Alt.txt"), Text(folder / "Bericht.enc")},
                              u"falsches Kennwort", ontoFile));
    // The content question is the only one, so the replace question for the existing Alt.txt never
    // came; answering no left its old content in place.
    EXPECT_EQ(ontoFile.Questions, std::vector<std::u16string>{ImplausibleContentText(u".txt")});
    EXPECT_EQ(ReadFile(folder / "Alt.txt"), "alt");
}

TEST(OperationsTest, EncryptAndDecryptRoundTripInTheFormat) {
    ScratchFolder folder;
    // Lengths for empty content, a short tail, exactly one 16-byte block, two blocks and one byte,
    // and more than 64 KiB.
    for (std::size_t length : {0U, 5U, 16U, 33U, 70000U}) {
        const std::string plain = SomeBytes(length);
        WriteFile(folder / "plain file", plain);
        RecordingDialogs dialogs(true);
        ASSERT_TRUE(RunOperation(TDirection::Encrypt,
                                 {Text(folder / "plain file"), Text(folder / "enc")}, Password,
                                 dialogs));
        const std::string encrypted = ReadFile(folder / "enc");
        EXPECT_EQ(static_cast<std::int64_t>(encrypted.size()), EncryptedLength(length));
        // The reference decryptor reads the output in the format independently of the operation's
        // own decrypt path.
        reference::Bytes decrypted = reference::Decrypt(
            reference::Utf16Seed(Password), reference::Bytes(encrypted.begin(), encrypted.end()));
        EXPECT_TRUE(SameContent(std::string(decrypted.begin(), decrypted.end()), plain));

        ASSERT_TRUE(RunOperation(TDirection::Decrypt, {Text(folder / "back"), Text(folder / "enc")},
                                 Password, dialogs));
        EXPECT_TRUE(SameContent(ReadFile(folder / "back"), plain)) << length;
        // Each round replaces "enc" and "back", and no other name, such as a temporary file, is
        // left.
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"plain file", "enc", "back"}));
    }
}

TEST(OperationsTest, ProgressReportsTheBytesTakenIn) {
    ScratchFolder folder;
    WriteFile(folder / "plain", SomeBytes(10000));
    RecordingDialogs dialogs;
    // Starts below zero so that a first report of 0 passes the check for monotonic reports.
    std::int64_t last = -1;
    int calls = 0;
    ASSERT_TRUE(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "enc")},
                             Password, dialogs, [&](std::int64_t done) {
                                 EXPECT_GE(done, last);
                                 last = done;
                                 ++calls;
                             }));
    EXPECT_GT(calls, 1);
    // The last report equals the source's 10000 bytes, the bytes taken in, and not the 8 longer
    // encrypted output.
    EXPECT_EQ(last, 10000);
}

// An empty password is refused in German before the codec is reached; the
// old target and the folder stay as they were.
TEST(OperationsTest, EmptyPasswordIsRefusedInGerman) {
    ScratchFolder folder;
    WriteFile(folder / "plain", "data");
    WriteFile(folder / "enc", "old target");
    // Both directions must refuse the empty password with the same single error and no question.
    for (const TDirection direction : {TDirection::Encrypt, TDirection::Decrypt}) {
        RecordingDialogs dialogs(true);
        EXPECT_FALSE(
            RunOperation(direction, {Text(folder / "plain"), Text(folder / "enc")}, u"", dialogs));
        EXPECT_EQ(dialogs.Errors,
                  std::vector<std::u16string>{u"Ein leeres Kennwort ist nicht zulässig!"});
        EXPECT_TRUE(dialogs.Questions.empty());
    }
    // The existing target and the source keep their content, and nothing new appears in the
    // folder.
    EXPECT_EQ(ReadFile(folder / "enc"), "old target");
    EXPECT_EQ(ReadFile(folder / "plain"), "data");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"plain", "enc"}));
}

// Writes beyond a file size limit fail (EFBIG) as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write beyond the limit fails with EFBIG instead of ending the
    // process by the signal's default action.
    explicit FileSizeLimit(rlim_t bytes) {
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FPrevious);
        // Starts from the previous limits, so the hard limit stays as it was.
        struct rlimit limit = FPrevious;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no write in between can raise SIGXFSZ with its
    // default action in effect.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    // Copying is deleted so that only one object restores the previous limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit FPrevious {};
    void (*FPreviousHandler)(int) = nullptr;
};

TEST(OperationsTest, FailingWriteKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    // Limits that stop the output early, just before its last buffer, and
    // within its last bytes.
    const std::size_t length = 300000;
    // Decryption takes the random source as if it were encrypted; the dialogs answer yes, so a
    // content question does not stop it before writing.
    for (bool encrypt : {true, false}) {
        // The limit near the end must come from the output's length in each direction, encrypted
        // or decrypted.
        const auto output =
            static_cast<rlim_t>(encrypt ? EncryptedLength(length) : DecryptedLength(length));
        // For each direction, limits at 4096 bytes, at 262144 bytes and 4 bytes short of the whole
        // output stop the write at different points.
        for (rlim_t limit : {rlim_t{4096}, rlim_t{262144}, output - 4}) {
            ScratchFolder folder;
            const std::string source = SomeBytes(length);
            const std::string old(1000, 'o');
            WriteFile(folder / "source", source);
            WriteFile(folder / "target", old);
            RecordingDialogs dialogs(true);
            std::string message;
            {
                // The scope ends the limit before the checks below read and list the folder.
                FileSizeLimit limited(limit);
                try {
                    if (encrypt) {
                        RunOperation(TDirection::Encrypt,
                                     {Text(folder / "source"), Text(folder / "target")}, Password,
                                     dialogs);
                    } else {
                        RunOperation(TDirection::Decrypt,
                                     {Text(folder / "target"), Text(folder / "source")}, Password,
                                     dialogs);
                    }
                } catch (const TUserFacingError& error) {
                    message = error.what();
                }
            }
            // The message names the target as given, never a hidden file.
            EXPECT_EQ(message, "Datei " + folder / "target" +
                                   " kann nicht geschrieben werden: Datei zu groß")
                << "limit " << limit << (encrypt ? " encrypt" : " decrypt");
            EXPECT_EQ(ReadFile(folder / "target"), old);
            // Only the source and the old target remain, so the partial output left no name
            // behind.
            EXPECT_EQ(folder.Names(), (std::set<std::string>{"source", "target"}));
        }
    }
}

} // namespace

} // namespace zweifisch
