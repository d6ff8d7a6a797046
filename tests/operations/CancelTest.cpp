/*
 * Runs encryption and decryption of a 200000-byte file with a cancel token fired at chosen
 * moments, partly from inside the progress callback. Each run must end in the cancelled error,
 * report progress at most once after the request and leave the scratch folder as it found it. A
 * token that is cancelled and then reset must let a run finish. A streamed codec session must
 * refuse the next piece once its token is cancelled.
 */
#include "operations/CancelToken.h"
#include "operations/FileOperation.h"
#include "operations/OperationTexts.h"

#include "operations/UserFacingError.h"
#include "platform/MemoryStream.h"
#include "platform/TextEncoding.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace zweifisch {

namespace {

const std::u16string Password = u"Schlüssel";
// Midway cancels once 100000 of these bytes are reported done, and AfterLastPiece once all 200000
// are.
constexpr std::size_t Length = 200000;

// When the cancel request comes, counted in source bytes reported done.
enum class TWhen { BeforeStart, Midway, AfterLastPiece };

// One run: its direction, when the token is cancelled, and whether an older target file is there
// to be kept.
struct TCancelCase {
    const char* Name;
    bool Encrypt;
    TWhen When;
    bool TargetExists;
};

const std::vector<TCancelCase> CancelCases = {
    {"encrypt before start", true, TWhen::BeforeStart, false},
    {"encrypt midway onto an old target", true, TWhen::Midway, true},
    {"encrypt midway, new target", true, TWhen::Midway, false},
    {"encrypt after the last piece", true, TWhen::AfterLastPiece, true},
    {"decrypt before start onto an old target", false, TWhen::BeforeStart, true},
    {"decrypt midway onto an old target", false, TWhen::Midway, true},
    {"decrypt after the last piece, new target", false, TWhen::AfterLastPiece, false},
};

// A cancelled run throws the cancelled error, stops within a piece of the
// request, leaves an old target byte for byte and no other entry in the
// folder.
TEST(CancelTest, ACancelledRunLeavesTheFolderAsItWas) {
    for (const TCancelCase& c : CancelCases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        const std::string source = folder / "source";
        const std::string target = folder / "target";
        WriteFile(source, SomeBytes(Length));
        // Any bytes decrypt: the format carries no check of its own.
        const std::string old = "the old target";
        if (c.TargetExists) {
            WriteFile(target, old);
        }
        // Taken after the files are written, so a leftover temporary file or a new target shows up
        // as a difference.
        const auto before = folder.Names();

        TCancelToken token;
        if (c.When == TWhen::BeforeStart) {
            // Cancelled before RunOperation is entered, so any progress report at all counts as
            // one after the request.
            token.Cancel();
        }
        const std::int64_t sourceLength = static_cast<std::int64_t>(Length);
        std::int64_t reportsAfterCancel = 0;
        // A report is counted only if the token was already cancelled before this call, so the
        // report that triggers the request is not counted itself.
        auto progress = [&](std::int64_t done) {
            if (token.IsCancelled()) {
                ++reportsAfterCancel;
            }
            if ((c.When == TWhen::Midway && done >= sourceLength / 2) ||
                (c.When == TWhen::AfterLastPiece && done >= sourceLength)) {
                token.Cancel();
            }
        };
        // Dialogs that answer yes, so an existing target is agreed to be replaced and only the
        // cancel can keep it.
        RecordingDialogs dialogs(true);
        try {
            // The pair is passed plain file first and encrypted file second, so decrypting reads
            // the random source and writes the target.
            c.Encrypt ? RunOperation(TDirection::Encrypt, {Text(source), Text(target)}, Password,
                                     dialogs, progress, &token)
                      : RunOperation(TDirection::Decrypt, {Text(target), Text(source)}, Password,
                                     dialogs, progress, &token);
            // Reached only if the run returned instead of throwing.
            ADD_FAILURE() << "the run was not cancelled";
        } catch (const TUserFacingError& error) {
            EXPECT_EQ(error.what(), ToUtf8(CancelledText()));
        }
        // Allows the one report that may still come from the piece under way when the request
        // arrives.
        EXPECT_LE(reportsAfterCancel, 1);
        EXPECT_EQ(folder.Names(), before);
        if (c.TargetExists) {
            EXPECT_EQ(ReadFile(target), old);
        }
        // The cancel arrives as the thrown error, not as an error dialog.
        EXPECT_EQ(dialogs.Errors.size(), 0U);
    }
}

// Without a request the token changes nothing, and Reset readies it again.
TEST(CancelTest, AResetTokenLetsTheRunFinish) {
    ScratchFolder folder;
    WriteFile(folder / "plain", SomeBytes(5000));
    TCancelToken token;
    token.Cancel();
    // Reset after Cancel must clear the request, or the run would throw as in the test above.
    token.Reset();
    RecordingDialogs dialogs;
    EXPECT_TRUE(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "enc")},
                             Password, dialogs, {}, &token));
    // The full output shows that the run finished: 5000 plain bytes become 5008 encrypted ones.
    EXPECT_EQ(ReadFile(folder / "enc").size(), 5008U);
}

// Data fed piece by piece stops at the next piece once cancelled.
TEST(CancelTest, AStreamedSessionThrowsAtTheNextPiece) {
    for (const bool encrypt : {true, false}) {
        TMemoryStream output;
        TCancelToken token;
        TCodecSession session(Password);
        // The token is set before the session begins, ahead of any piece.
        session.SetCancelToken(&token);
        encrypt ? session.BeginEncrypt(output) : session.BeginDecrypt(output);
        const std::string piece = SomeBytes(4096);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
        // The first piece goes through before the cancel.
        encrypt ? session.Encrypt(bytes, 4096) : session.Decrypt(bytes, 4096);
        token.Cancel();
        // Random bytes decrypt without complaint, so only the cancel can make this second piece
        // throw; the direction is streamed into the failure message.
        EXPECT_THROW(encrypt ? session.Encrypt(bytes, 4096) : session.Decrypt(bytes, 4096),
                     TUserFacingError)
            << encrypt;
    }
}

} // namespace

} // namespace zweifisch
