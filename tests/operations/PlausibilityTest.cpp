/*
 * Tests the check that, when decrypting, asks before writing if the decrypted content does not fit
 * the target name's extension. EncryptThenDecrypt always encrypts with the right password under a
 * "-Crypted" name, then decrypts with the password under test to the given name with dialogs that
 * answer no, and records the result, the questions, what was written and the names in the folder.
 * Fixture files from the test data folder cover kinds the check knows and some it does not,
 * including long files judged by their head. Two further tests go straight to the extension list
 * and to LooksLikeText's byte rules.
 */
#include "operations/Plausibility.h"
#include "operations/DecryptedContentCheck.h"
#include "operations/FileOperation.h"
#include "operations/TextContent.h"

#include "platform/TextEncoding.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace zweifisch {

namespace {

// Decrypting with Wrong after encrypting with Right yields content that is not the fixture's,
// which a known kind must flag.
const std::u16string Right = u"Richtig-2026";
const std::u16string Wrong = u"Falsch-2026";

// Reports only the two sizes on a mismatch, so large fixtures do not end up in the log.
testing::AssertionResult SameContent(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "contents differ: " << actual.size() << " bytes instead of " << expected.size();
}

// Reads a file from the plausibility subfolder of the folder ZWEIFISCH_TEST_DATA names.
std::string Fixture(const std::string& name) {
    return ReadFile(std::string(ZWEIFISCH_TEST_DATA) + "/plausibility/" + name);
}

// The expected question: the extension with its dot, then a blank line in CRLF form before the
// closing question.
std::string Question(const std::string& extension) {
    return "Der entschlüsselte Inhalt sieht nicht wie eine " + extension +
           "-Datei aus. Vermutlich ist das Kennwort falsch.\r\n\r\nTrotzdem entschlüsseln?";
}

// Encrypts content under the name NAME-Crypted.EXT and decrypts it to NAME.EXT
// in a fresh folder, with dialogs that answer "Nein".
struct TDecryption {
    // What RunOperation returned for the decryption.
    bool Result = false;
    // Built with false, so any question is answered "Nein".
    RecordingDialogs Dialogs{false};
    std::string Written;
    // The folder's names, taken before the scratch folder goes away.
    std::set<std::string> Names;
};

TDecryption EncryptThenDecrypt(const std::string& content, const std::string& name,
                               const std::u16string& password) {
    ScratchFolder folder;
    // The "-Crypted" part goes before the last dot, so "Sicherung.tar.gz" is encrypted to
    // "Sicherung.tar-Crypted.gz" and "Daten" to "Daten-Crypted".
    const auto dot = name.rfind('.');
    const std::string crypted = dot == std::string::npos
                                    ? name + "-Crypted"
                                    : name.substr(0, dot) + "-Crypted" + name.substr(dot);
    WriteFile(folder / "source", content);
    // Encryption answers yes to any question and always uses Right; only the decryption's password
    // varies.
    RecordingDialogs quiet(true);
    EXPECT_TRUE(RunOperation(TDirection::Encrypt,
                             {Text(folder / "source"), FromUtf8(folder / crypted)}, Right, quiet));
    TDecryption run;
    // For decryption the target comes first and the encrypted source second.
    run.Result =
        RunOperation(TDirection::Decrypt, {FromUtf8(folder / name), FromUtf8(folder / crypted)},
                     password, run.Dialogs);
    run.Written = ReadFile(folder / name);
    // Read here because the folder is removed when this function returns.
    run.Names = folder.Names();
    return run;
}

struct TFixtureCase {
    const char* File;
    const char* DecryptedName; // the extension that the check goes by
    // Whether a wrong password must bring the content question for this case.
    bool Known;
};

// Windows' own content sniffing, which the check uses there, does not know
// tar archives: such files pass unchecked.
#ifdef _WIN32
constexpr bool SniffingKnowsTar = false;
#else
// Elsewhere the sniffing recognises tar archives, so a wrong password on a .tar must be flagged.
constexpr bool SniffingKnowsTar = true;
#endif

// Real files of the kinds the check knows, and one it does not.
const TFixtureCase FixtureCases[] = {
    {"Bericht.pdf", "Bericht.pdf", true},
    {"Bild.png", "Bild.PNG", true},
    {"Archiv.zip", "Archiv.zip", true},
    {"Brief.docx", "Brief.docx", true},
    // An office file whose parts libmagic does not see still is a ZIP archive.
    {"Archiv.zip", "Brief.odt", true},
    {"Sicherung.tar", "Sicherung.tar", SniffingKnowsTar},
    {"Sicherung.tar.gz", "Sicherung.tar.gz", true},
    {"Notiz-utf8.txt", "Notiz.txt", true},
    {"Notiz-1252.txt", "Notiz.txt", true},
    {"Notiz-utf16.txt", "Notiz.txt", true},
    {"Tabelle.csv", "Tabelle.csv", true},
    // Noise this short often reads as text: such a text is not judged.
    {"Kurz.txt", "Kurz.txt", false},
    {"Daten.xyz", "Daten.xyz", false},
    {"Daten.xyz", "Daten", false},
};

TEST(PlausibilityTest, RightPasswordNeverAsksAndWrongPasswordAsksBeforeWriting) {
    for (const TFixtureCase& c : FixtureCases) {
        SCOPED_TRACE(std::string(c.File) + " as " + c.DecryptedName);
        const std::string content = Fixture(c.File);
        // An empty fixture would make the comparisons pass trivially.
        ASSERT_FALSE(content.empty());

        // With the right password no question may come and the fixture must be written back
        // unchanged.
        const TDecryption right = EncryptThenDecrypt(content, c.DecryptedName, Right);
        EXPECT_TRUE(right.Result);
        EXPECT_TRUE(right.Dialogs.Questions.empty());
        EXPECT_EQ(right.Written, content);

        const TDecryption wrong = EncryptThenDecrypt(content, c.DecryptedName, Wrong);
        if (c.Known) {
            const std::string name = c.DecryptedName;
            // Exactly one question, naming the extension after the last dot, which is ".gz" for
            // "Sicherung.tar.gz".
            ASSERT_EQ(wrong.Dialogs.Questions.size(), 1U);
            EXPECT_EQ(ToUtf8(wrong.Dialogs.Questions[0]), Question(name.substr(name.rfind('.'))));
            EXPECT_FALSE(wrong.Result);
            // Answering no left no target under the decrypted name.
            EXPECT_EQ(wrong.Names.count(c.DecryptedName), 0U);
            EXPECT_EQ(wrong.Names.size(), 2U); // the source and the encrypted file, nothing else
        } else {
            // Unknown kinds pass unchecked: no question, and output of the source's length is
            // written.
            EXPECT_TRUE(wrong.Dialogs.Questions.empty());
            EXPECT_TRUE(wrong.Result);
            EXPECT_EQ(wrong.Written.size(), content.size());
        }
    }
}

// The check sees only the first 64 KiB; what lies behind must not matter, and
// a character that the cut splits is no reason to warn.
TEST(PlausibilityTest, LongFilesAreJudgedByTheirHead) {
    // A log with colours and zero padding: too many control bytes for
    // Windows-1252 and zero units for UTF-16, so only UTF-8 fits, with "ä" cut
    // after its first byte.
    std::string splitText;
    // Fills 20-byte records up to within 100 bytes of the checked length, then pads with 'a' to
    // one byte short, so the two-byte "ä" starts at the last checked byte and the cut splits it.
    while (splitText.size() < CheckedContentLength - 100) {
        splitText += std::string("\x1b[1mFehler\x1b[0m\0\0\0\0\n", 20);
    }
    splitText.resize(CheckedContentLength - 1, 'a');
    splitText += "äöü and more text after the cut\n";
    std::string longTar = Fixture("Sicherung.tar");
    // 200 KiB of zero bytes past the archive, beyond the checked head.
    longTar.append(200 * 1024, '\0');
    std::string pdfThenNoise = Fixture("Bericht.pdf");
    // 100 KiB of 0x01 bytes after the PDF, noise that lies past the head and must not count.
    pdfThenNoise.append(100 * 1024, '\x01');
    struct Case {
        std::string Content;
        const char* Name;
        bool Known = true;
    };
    const Case cases[] = {
        {splitText, "Lang.txt"},
        {std::string(1, 'x') + splitText, "Lang.txt"},
        {std::string(2, 'x') + splitText, "Lang.txt"},
        {longTar, "Lang.tar", SniffingKnowsTar},
        {pdfThenNoise, "Lang.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name + std::to_string(c.Content.size()));
        const TDecryption right = EncryptThenDecrypt(c.Content, c.Name, Right);
        EXPECT_TRUE(right.Dialogs.Questions.empty());
        EXPECT_TRUE(SameContent(right.Written, c.Content));
        const TDecryption wrong = EncryptThenDecrypt(c.Content, c.Name, Wrong);
        // A known kind must bring exactly one question with the wrong password; unknown ones none.
        EXPECT_EQ(wrong.Dialogs.Questions.size(), c.Known ? 1U : 0U);
    }
}

TEST(PlausibilityTest, CheckedExtensionsAreKnownInAnyCaseWithOrWithoutDot) {
    EXPECT_TRUE(IsCheckedExtension(u".pdf"));
    EXPECT_TRUE(IsCheckedExtension(u"JPG"));
    EXPECT_FALSE(IsCheckedExtension(u".xyz"));
    EXPECT_FALSE(IsCheckedExtension(u""));
}

// Complete tells LooksLikeText whether the bytes are the whole content or only a head; a character
// cut at the end passes only in a head, as the two "UTF-8 cut in a character" cases show.
TEST(PlausibilityTest, TextRules) {
    struct Case {
        std::string Bytes;
        bool Complete;
        bool Text;
        const char* Why;
    };
    // A lone high byte makes this invalid UTF-8, so the Windows-1252 rules judge the 0x01 that
    // follows.
    const std::string controls1252 = "Gr\xfc\xdf"
                                     "e\x01";
    // 300 'a' bytes with one control byte at offset 100; the "\xfc" appended in the cases rules
    // out UTF-8.
    std::string strayControl(300, 'a');
    strayControl[100] = '\x1a';
    std::string twoStrayControls = strayControl;
    twoStrayControls[200] = '\x1b';
    std::string unmarkedUtf16;
    // Builds little-endian UTF-16 with no byte order mark, low byte then high byte of each unit.
    for (char16_t c : std::u16string(u"Grüße aus Köln\r\n")) {
        unmarkedUtf16 += static_cast<char>(c & 0xFF);
        unmarkedUtf16 += static_cast<char>(c >> 8);
    }
    std::string longUnmarkedUtf16;
    // Repeated to at least 1 KiB; the short form is not taken as text, the long one is, and
    // dropping its first byte puts it out of step.
    while (longUnmarkedUtf16.size() < 1024) {
        longUnmarkedUtf16 += unmarkedUtf16;
    }
    const Case cases[] = {
        {"Hallo Welt\r\n\tTab\fSeite", true, true, "ASCII with TAB, CR, LF, FF"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x90\x9f",
         true, true, "UTF-8"},
        {"Gr\xfc\xdf"
         "e \x80 \x9f",
         true, true, "Windows-1252"},
        {std::string("Text\0mit Null", 13), true, true, "ASCII is UTF-8, controls and all"},
        {controls1252, true, false, "Windows-1252 with a control byte"},
        {"Gr\xfc\xdf"
         "e\x7f",
         true, false, "Windows-1252 with DEL"},
        {strayControl + "\xfc", true, true, "one stray control in 300 bytes"},
        {twoStrayControls + "\xfc", true, false, "two stray controls in 300 bytes"},
        {strayControl.substr(0, 200) + "\xfc", true, false, "a control in 200 bytes"},
        {unmarkedUtf16, true, false, "UTF-16 without mark, short"},
        {longUnmarkedUtf16, true, true, "UTF-16 without mark, 1 KiB"},
        {longUnmarkedUtf16.substr(1), true, false, "UTF-16 without mark, out of step"},
        {std::string("a\0b \xe2\x82", 6), false, true, "UTF-8 cut in a character, head"},
        {std::string("a\0b \xe2\x82", 6), true, false, "UTF-8 cut in a character, whole"},
        {std::string("abc \xe2\x82\x00", 7), true, false, "broken UTF-8 with a control byte"},
        {std::string("\xff\xfe"
                     "H\0a\0l\0l\0o\0\r\0\n\0",
                     16),
         true, true, "UTF-16LE"},
        {std::string("\xfe\xff\0H\0i\xd8\x3d\xdc\x1f", 10), true, true, "UTF-16BE, a pair"},
        {std::string("\xff\xfe"
                     "H\0i\0\x3d\xd8",
                     8),
         false, true, "UTF-16 cut in a pair"},
        {std::string("\xff\xfe"
                     "H\0\x01\0",
                     6),
         true, false, "UTF-16 with a control"},
        {std::string("\xff\xfe"
                     "H\0\x1f\xdc\x80\x01",
                     8),
         true, false, "UTF-16 lone low half"},
        {std::string("\xff\xfe\0\0H\0\0\0i\0\0\0", 12), true, true, "UTF-32LE with mark"},
        {std::string("\0\0\0H\0\x01\xf3\0", 8), true, true, "UTF-32BE without mark"},
        {"", true, true, "nothing"},
    };
    for (const Case& c : cases) {
        // LooksLikeText takes unsigned bytes, so the string's data is viewed as std::uint8_t.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.Bytes.data());
        EXPECT_EQ(LooksLikeText(bytes, c.Bytes.size(), c.Complete), c.Text) << c.Why;
    }
}

} // namespace

} // namespace zweifisch
