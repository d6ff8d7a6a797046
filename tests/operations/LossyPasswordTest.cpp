#include "operations/LossyPassword.h"
#include "operations/FileOperation.h"

#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A character outside the BMP has no byte form in any code page.
const std::u16string kLossy = u"Kennwort mit \U0001F600 darin";

std::u16string Question() {
    return u"Das Kennwort enthält Zeichen, die in der Codepage " +
           FromUtf8(TEncoding::ANSI().DisplayName()) +
           u" nicht darstellbar sind; sie werden wie „?“ behandelt.\r\n\r\n"
           u"Trotzdem verschlüsseln?";
}

TEST(LossyPassword, EncryptionAsksAndGoesOnOnlyAfterJa) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        ScratchFolder folder;
        WriteFile(folder / "plain", "some content");
        RecordingDialogs dialogs(answer);
        EXPECT_EQ(RunOperation(TDirection::Encrypt, {Text(folder / "plain"), Text(folder / "enc")},
                               kLossy, dialogs),
                  answer);
        EXPECT_EQ(dialogs.Questions, std::vector<std::u16string>{Question()});
        EXPECT_EQ(std::filesystem::exists(folder / "enc"), answer);
        EXPECT_TRUE(dialogs.Errors.empty());
    }
}

TEST(LossyPassword, OnlyLongPasswordsThatLoseCharactersAskAndNeverWhenDecrypting) {
    const auto cp1252 = TEncoding::ForCodePage(1252);
    const auto cp932 = TEncoding::ForCodePage(932);
    struct Case {
        std::u16string password;
        const TCodePageEncoding& codePage;
        bool loses;
    };
    const Case cases[] = {
        {kLossy, *cp1252, true},
        {kLossy, *cp932, true},
        {u"16 Einheiten \U0001F600.", *cp1252, false}, // used as its own UTF-16 bytes
        {u"\u65e5\u672c und siebzehn Einheiten", *cp1252, true},
        {u"\u65e5\u672c und siebzehn Einheiten", *cp932, false},
        {u"\u0141\u00f3d\u017a im Fr\u00fchling 2024!", *cp1252, false}, // best fit
        {u"Fullwidth \uff1f is a best fit for ?", *cp1252, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordLosesCharacters(c.password, c.codePage), c.loses)
            << ToUtf8(c.password) << " in " << c.codePage.DisplayName();
    }

    ScratchFolder folder;
    WriteFile(folder / "enc", "any bytes at all, read as an encrypted file");
    RecordingDialogs dialogs(false);
    EXPECT_TRUE(RunOperation(TDirection::Decrypt, {Text(folder / "plain"), Text(folder / "enc")},
                             kLossy, dialogs));
    EXPECT_TRUE(dialogs.Questions.empty());
}

} // namespace
