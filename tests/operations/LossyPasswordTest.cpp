/*
 * Tests how encryption handles a password that a code page cannot store exactly. Encryption asks
 * one question and goes on only when the dialog answers true, while decryption never asks.
 * PasswordLosesCharacters is checked against a table of passwords and code pages.
 * LossyPasswordQuestion and LostCharacters are compared with the expected German text that
 * Question builds.
 */
#include "operations/LossyPassword.h"
#include "operations/FileOperation.h"

#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zweifisch {

namespace {

// A character outside the BMP has no byte form in any code page.
const std::u16string LossyPassword = u"Kennwort mit \U0001F600 darin";

// Builds the whole expected question around an already quoted list, so any change to the product's
// wording must be copied here word for word.
std::u16string Question(const std::u16string& listed) {
    return u"Einige Zeichen dieses Kennworts lassen sich nicht so speichern, wie Windows "
           u"lange Kennwörter (ab 17 Zeichen) speichert: " +
           listed +
           u". Jedes davon zählt nur als Fragezeichen. Die Datei ließe sich dann auch mit "
           u"einem ähnlichen Kennwort öffnen, das an diesen Stellen andere solche Zeichen "
           u"hat.\r\n\r\nTrotzdem verschlüsseln?";
}

TEST(LossyPassword, EncryptionAsksAndGoesOnOnlyAfterJa) {
    // Runs once refusing and once accepting: the question comes exactly once either way, but
    // RunOperation returns true and "enc" exists only when the answer is true.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        ScratchFolder folder;
        WriteFile(folder / "plain", "some content");
        RecordingDialogs dialogs(answer);
        EXPECT_EQ(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "enc")},
                               LossyPassword, dialogs),
                  answer);
        // Each lost character is expected wrapped in „ and “.
        EXPECT_EQ(dialogs.Questions, std::vector<std::u16string>{Question(u"„\U0001F600“")});
        EXPECT_EQ(std::filesystem::exists(folder / "enc"), answer);
        EXPECT_TRUE(dialogs.Errors.empty());
    }
}

TEST(LossyPassword, OnlyLongPasswordsThatLoseCharactersAskAndNeverWhenDecrypting) {
    const auto cp1252 = TEncoding::ForCodePage(1252);
    const auto cp932 = TEncoding::ForCodePage(932);
    const auto cp1250 = TEncoding::ForCodePage(1250);
    struct Case {
        std::u16string password;
        const TCodePageEncoding& codePage;
        bool loses;
    };
    // Length and code page both matter: "16 Einheiten 😀." is 13 + 2 + 1 = 16 UTF-16 units, so it
    // is not lossy, while the same emoji in a password of 17 or more units is. The two kanji are
    // lost in 1252 but kept by 932.
    const Case cases[] = {
        {LossyPassword, *cp1252, true},
        {LossyPassword, *cp932, true},
        {u"16 Einheiten \U0001F600.", *cp1252, false}, // used as its own UTF-16 bytes
        {u"\u65e5\u672c und siebzehn Einheiten", *cp1252, true},
        {u"\u65e5\u672c und siebzehn Einheiten", *cp932, false},
        {u"\u0141\u00f3d\u017a im Fr\u00fchling 2024!", *cp1252, false}, // best fit
        {u"Question mark ? is kept as it is", *cp1252, false},
        // Best fit turns these into "?" itself: the key no longer tells them apart.
        {u"Fullwidth \uff1f is a best fit for ?", *cp1252, true},
        {u"Inverted \u00bf becomes ? in Polish", *cp1250, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordLosesCharacters(c.password, c.codePage), c.loses)
            << ToUtf8(c.password) << " in " << c.codePage.DisplayName();
    }

    ScratchFolder folder;
    // Any bytes serve as the encrypted input, because only the absence of a question and a true
    // result are checked, not the decrypted output.
    WriteFile(folder / "enc", "any bytes at all, read as an encrypted file");
    RecordingDialogs dialogs(false);
    EXPECT_TRUE(RunOperation(TDirection::Decrypt, {Text(folder / "plain"), Text(folder / "enc")},
                             LossyPassword, dialogs));
    EXPECT_TRUE(dialogs.Questions.empty());
}

// The question names the characters that are lost, each once, in order, and
// no other: not those the code page holds, nor those it replaces by best fit.
TEST(LossyPassword, TheQuestionNamesTheLostCharacters) {
    const auto cp1252 = TEncoding::ForCodePage(1252);
    struct Case {
        std::u16string password;
        std::u16string listed;
    };
    // The emoji appears twice but is listed once, in order of first appearance, and Ł is left out
    // because cp1252 replaces it by best fit.
    const Case cases[] = {
        {u"\U0001F600 und \u65e5 und wieder \U0001F600 \u0141", u"„\U0001F600“, „\u65e5“"},
        {u"nur ein \u65e5 unter siebzehn", u"„\u65e5“"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LossyPasswordQuestion(c.password, *cp1252), Question(c.listed))
            << ToUtf8(c.password);
    }
    // Every non-ASCII character here has a best fit in cp1252, so nothing counts as lost.
    EXPECT_TRUE(LostCharacters(u"\u0141\u00f3d\u017a im Fr\u00fchling 2024!", *cp1252).empty());
}

} // namespace

} // namespace zweifisch
