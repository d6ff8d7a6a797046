// Long passwords under the locales of their users: the key is SHA-1 of the
// bytes that Microsoft's description of the locale's code page gives, as on
// Windows; a password that would lose characters is not used for encryption
// unless asked for.

#include "../../tools/bestfit/BestFitFile.h"
#include "CliRunner.h"
#include "platform/TextEncoding.h"
#include "support/FormatReference.h"

#include <gtest/gtest.h>
#include <nettle/sha1.h>

#include <map>

namespace zweifisch {

namespace {

// Copies the string's chars one by one into the reference byte type, so file contents can be
// compared with the reference's output.
reference::Bytes AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Gives repeatable plaintext with many different byte values: the char cast keeps i*37+11 modulo
// 256, so i=0 gives 11 and i=7 gives 270, which becomes 14.
std::string SomeText(std::size_t length) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(i * 37 + 11);
    }
    return text;
}

// A code page as its description lists it.
struct TListedCodePage {
    // Reads bestfit<codePage>.txt from the folder named by ZWEIFISCH_BESTFIT_DATA. Bytes maps each
    // UTF-16 unit to the byte value its wide entry gives. Characters maps single-byte and
    // double-byte values back to the Unicode they stand for.
    explicit TListedCodePage(int codePage)
        : File(::bestfit::ReadCodePageFile(std::string(ZWEIFISCH_BESTFIT_DATA) + "/bestfit" +
                                           std::to_string(codePage) + ".txt")) {
        for (const ::bestfit::TWideEntry& entry : File.Wide) {
            Bytes[entry.Unicode] = entry.Bytes;
        }
        for (const auto& [byte, unicode] : File.SingleBytes) {
            Characters[byte] = unicode;
        }
        for (const ::bestfit::TDoubleEntry& entry : File.DoubleBytes) {
            // The lead byte goes high and the trail byte low, so lead 0x81 and trail 0x40 give
            // 0x8140, the same form Encode splits apart.
            Characters[static_cast<std::uint16_t>(entry.Lead << 8 | entry.Trail)] = entry.Unicode;
        }
    }

    // The password's bytes, assembled character by character; the default
    // byte for a character that is not listed.
    reference::Bytes Encode(const std::u16string& text) const {
        reference::Bytes out;
        for (char16_t unit : text) {
            const auto found = Bytes.find(unit);
            // An unlisted unit falls back to DefaultByte. A value above 0xFF is written high byte
            // first, so 0x8140 becomes 0x81 followed by 0x40. Each char16_t is looked up on its
            // own.
            const std::uint16_t value = found == Bytes.end() ? File.DefaultByte : found->second;
            if (value > 0xFF) {
                out.push_back(static_cast<std::uint8_t>(value >> 8));
            }
            out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        }
        return out;
    }

    // Characters that become bytes standing for another character.
    std::size_t BestFitCount(const std::u16string& text) const {
        std::size_t count = 0;
        for (char16_t unit : text) {
            const auto bytes = Bytes.find(unit);
            const auto back =
                bytes == Bytes.end() ? Characters.end() : Characters.find(bytes->second);
            // Counts a unit only when it is listed and its bytes map back to no character or to a
            // different one. Unlisted units are never counted here.
            count += bytes != Bytes.end() && (back == Characters.end() || back->second != unit);
        }
        return count;
    }

    // True only when every unit has an entry, so Encode never uses DefaultByte; empty text gives
    // true.
    bool Lists(const std::u16string& text) const {
        for (char16_t unit : text) {
            if (Bytes.count(unit) == 0) {
                return false;
            }
        }
        return true;
    }

    ::bestfit::TCodePageFile File;
    // Unicode unit to byte value; a value above 0xFF is a lead and trail pair.
    std::map<std::uint16_t, std::uint16_t> Bytes;
    // Byte value, single or lead-and-trail, to the Unicode unit it stands for.
    std::map<std::uint16_t, std::uint16_t> Characters;
};

// Sets LC_ALL for the tool alone and takes its input from /dev/null, so the tool cannot wait on a
// prompt. The locale and arguments are pasted in unquoted.
std::string InLocale(const std::string& locale, const std::string& arguments) {
    return "LC_ALL=" + locale + " \"$CLI\" " + arguments + " < /dev/null";
}

TEST(LongPassword, KeyIsTheHashOfTheBytesWindowsGives) {
    SKIP_FOR_WINDOWS_PROGRAM("the code page follows LC_ALL");
    struct Case {
        const char* locale;
        int codePage;
        std::u16string password;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", 1252, u"\u0141\u00f3d\u017a im Fr\u00fchling 2024!"},
        {"de_DE.UTF-8", 1252, u"\uff21\uff22\uff23 \u221e Stra\u00dfe \u0100\u0151\u0117!"},
        {"pl_PL.UTF-8", 1250,
         u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144 "
         u"\u0100 \u0117 \uff21\u00e6"},
        {"ru_RU.UTF-8", 1251,
         u"\u041f\u0430\u0440\u043e\u043b\u044c \u0141\u00f3d\u017a "
         u"\u00fcber \uff21\u2122"},
        {"ja_JP.UTF-8", 932,
         u"\u30d1\u30b9\u30ef\u30fc\u30c9\u306fGr\u00fc\u00dfe caf\u00e9 "
         u"\u2460\u221e\uff21"},
    };
    const std::string plain = SomeText(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const TListedCodePage listed(c.codePage);
        // Each case has at least 17 units, is fully listed by the code page and has at least two
        // best-fit characters. The key therefore depends on the code page's mapping and not only
        // on plain ASCII.
        ASSERT_GE(c.password.size(), 17U);
        ASSERT_TRUE(listed.Lists(c.password));
        ASSERT_GE(listed.BestFitCount(c.password), 2U);
        // The expected key is SHA-1 of the bytes built from the code page description, without
        // going through the tool.
        const reference::Bytes seed = reference::Sha1Seed(listed.Encode(c.password));

        ScratchFolder folder;
        WriteFile(folder / "pw", ToUtf8(c.password));
        WriteFile(folder / "plain", plain);
        CliResult result =
            RunShell(folder, InLocale(c.locale, "encrypt --password-file pw plain enc"));
        ASSERT_EQ(result.Status, 0) << result.Err;
        // A file the tool encrypted must open with the independently derived key.
        EXPECT_EQ(reference::Decrypt(seed, AsBytes(ReadFile(folder / "enc"))), AsBytes(plain));

        // And a file made with that key opens.
        const reference::Bytes foreign =
            reference::Encrypt(seed, {1, 2, 3, 4, 5, 6, 7, 8}, AsBytes(plain));
        WriteFile(folder / "foreign", std::string(foreign.begin(), foreign.end()));
        result = RunShell(folder, InLocale(c.locale, "decrypt --password-file pw foreign out"));
        ASSERT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(ReadFile(folder / "out"), plain);
    }
}

TEST(LongPassword, EncryptionRefusesToLoseCharactersUnlessAllowed) {
    SKIP_FOR_WINDOWS_PROGRAM("the code page follows LC_ALL");
    ScratchFolder folder;
    // Two ideographs that Windows-1252 lacks, even by best fit.
    const std::u16string password = u"Kennwort mit \u65e5\u672c darin";
    WriteFile(folder / "pw", ToUtf8(password));
    WriteFile(folder / "plain", SomeText(50));
    const std::string refusal =
        "zweifisch-cli: das Passwort enthält Zeichen, die in der Codepage Windows-1252 nicht "
        "darstellbar sind; sie würden wie „?“ behandelt (--allow-lossy-password verschlüsselt "
        "trotzdem)\n";
    // The refusal must come both for a named output file and for standard output ("-"), with
    // nothing written to either.
    for (const char* output : {"enc", "-"}) {
        SCOPED_TRACE(output);
        const CliResult result =
            RunShell(folder, InLocale("de_DE.UTF-8",
                                      std::string("encrypt --password-file pw plain ") + output));
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, refusal);
        EXPECT_EQ(result.Out, "");
        // Even when the output is "-", no file named enc may be left behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "enc"));
    }

    CliResult result =
        RunShell(folder, InLocale("de_DE.UTF-8",
                                  "encrypt --allow-lossy-password --password-file pw plain enc"));
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(reference::Decrypt(reference::Sha1Seed(AsBytes("Kennwort mit ?? darin")),
                                 AsBytes(ReadFile(folder / "enc"))),
              AsBytes(SomeText(50)));
    // Decryption never asks: it must open existing files.
    result = RunShell(folder, InLocale("de_DE.UTF-8", "decrypt --password-file pw enc back"));
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(ReadFile(folder / "back"), SomeText(50));

    // Where the code page has the characters, and for a password short enough
    // to be used as it is, there is nothing to refuse.
    result = RunShell(folder, InLocale("ja_JP.UTF-8", "encrypt --password-file pw plain ja"));
    EXPECT_EQ(result.Status, 0) << result.Err;
    // This password is 14 UTF-16 units long, and under de_DE.UTF-8 it must still encrypt without
    // the flag.
    WriteFile(folder / "short", ToUtf8(u"\u65e5\u672c Kennwort 16"));
    result = RunShell(folder, InLocale("de_DE.UTF-8", "encrypt --password-file short plain de"));
    EXPECT_EQ(result.Status, 0) << result.Err;
}

TEST(LongPassword, HelpNamesTheCodePageOfTheLocale) {
    SKIP_FOR_WINDOWS_PROGRAM("the code page follows LC_ALL");
    ScratchFolder folder;
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "Codepage hier: Windows-1252 (Locale de_DE.UTF-8)"},
        {"pl_PL.UTF-8", "Codepage hier: Windows-1250 (Locale pl_PL.UTF-8)"},
        {"ru_RU.UTF-8", "Codepage hier: Windows-1251 (Locale ru_RU.UTF-8)"},
        {"ja_JP.UTF-8", "Codepage hier: Windows-932 (Locale ja_JP.UTF-8)"},
    };
    for (const auto& [locale, line] : cases) {
        const CliResult result = RunShell(folder, InLocale(locale, "--help"));
        EXPECT_EQ(result.Status, 0);
        // Each locale's help names its own code page and mentions the lossy-password option.
        EXPECT_NE(result.Out.find(line), std::string::npos) << locale;
        EXPECT_NE(result.Out.find("--allow-lossy-password"), std::string::npos);
    }
}

} // namespace

} // namespace zweifisch
