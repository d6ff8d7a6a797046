// The ANSI code pages against Microsoft's own descriptions of them: every
// UTF-16 code unit that a description lists converts to the listed bytes,
// every listed byte sequence reads back as its character.

#include "../../tools/bestfit/BestFitFile.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zweifisch {

namespace {

// The code pages that every parameterized CodePage test below runs on. Each one needs a matching
// bestfit description file in the data folder.
constexpr int kCodePages[] = {874,  932,  936,  949,  950,  1250, 1251,
                              1252, 1253, 1254, 1255, 1256, 1257, 1258};

::bestfit::TCodePageFile Description(int codePage) {
    // Builds the description's path from the ZWEIFISCH_BESTFIT_DATA folder, "/bestfit", the number
    // and ".txt". For example, 1252 reads ".../bestfit1252.txt".
    return ::bestfit::ReadCodePageFile(std::string(ZWEIFISCH_BESTFIT_DATA) + "/bestfit" +
                                       std::to_string(codePage) + ".txt");
}

// Copies the encoder's bytes into a std::vector so that EXPECT_EQ can compare them with the listed
// bytes and print both.
std::vector<std::uint8_t> V(const TBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A description keeps a double-byte sequence as one 16-bit value with the lead byte high. For
// example, 0x82A0 becomes {0x82, 0xA0}, while any value up to 0xFF stays a single byte.
std::vector<std::uint8_t> ListedBytes(std::uint16_t value) {
    if (value > 0xFF) {
        return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
    }
    return {static_cast<std::uint8_t>(value)};
}

class CodePage : public testing::TestWithParam<int> {};

TEST_P(CodePage, EveryListedCharacterBecomesTheListedBytes) {
    const ::bestfit::TCodePageFile file = Description(GetParam());
    ASSERT_EQ(file.CodePage, GetParam());
    const auto encoding = TEncoding::ForCodePage(GetParam());
    EXPECT_EQ(encoding->CodePage(), GetParam());
    EXPECT_EQ(encoding->DisplayName(), "Windows-" + std::to_string(GetParam()));
    // Counts mismatches. After ten the test returns, so a broken code page reports ten lines
    // rather than one per listed character.
    int wrong = 0;
    for (const ::bestfit::TWideEntry& entry : file.Wide) {
        const std::u16string text(1, static_cast<char16_t>(entry.Unicode));
        const std::vector<std::uint8_t> bytes = V(encoding->GetBytes(text));
        // Best fit onto the default byte loses the character all the same.
        const bool lost = ListedBytes(entry.Bytes) == std::vector<std::uint8_t>{file.DefaultByte} &&
                          entry.Unicode != file.DefaultByte;
        // An entry fails if its bytes differ from the listed ones, or if LosesCharacters disagrees
        // with lost. Only a character best-fitted onto the default byte, other than the default
        // character itself, counts as lost.
        if (bytes != ListedBytes(entry.Bytes) || encoding->LosesCharacters(text) != lost) {
            ADD_FAILURE() << "U+" << std::hex << entry.Unicode << " gives " << bytes.size()
                          << " bytes, first " << (bytes.empty() ? -1 : bytes[0]);
            if (++wrong == 10) {
                return;
            }
        }
    }
    // And a whole text in one call.
    std::u16string text;
    std::vector<std::uint8_t> expected;
    // Takes every seventh entry and skips those listed as the default byte. The joined text then
    // should lose nothing, and its expected bytes are the listed sequences laid end to end.
    for (std::size_t i = 0; i < file.Wide.size(); i += 7) {
        if (ListedBytes(file.Wide[i].Bytes) == std::vector<std::uint8_t>{file.DefaultByte}) {
            continue;
        }
        text.push_back(static_cast<char16_t>(file.Wide[i].Unicode));
        const std::vector<std::uint8_t> bytes = ListedBytes(file.Wide[i].Bytes);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(V(encoding->GetBytes(text)), expected);
    EXPECT_FALSE(encoding->LosesCharacters(text));
}

TEST_P(CodePage, CharactersThatAreNotListedBecomeOneDefaultByteEach) {
    const ::bestfit::TCodePageFile file = Description(GetParam());
    const auto encoding = TEncoding::ForCodePage(GetParam());
    // Marks every UTF-16 code unit that the description lists, indexed by its value from 0 to
    // 0xFFFF.
    std::vector<bool> listed(0x10000, false);
    for (const ::bestfit::TWideEntry& entry : file.Wide) {
        listed[entry.Unicode] = true;
    }
    std::u16string missing;
    // Takes the first three unlisted units from 0x80 upward. It stops below 0xD800, so none of
    // them is half of a surrogate pair.
    for (char32_t unit = 0x80; unit < 0xD800 && missing.size() < 3; ++unit) {
        if (!listed[unit]) {
            missing.push_back(static_cast<char16_t>(unit));
        }
    }
    // Uses ASSERT because the text below needs exactly three unlisted characters.
    ASSERT_EQ(missing.size(), 3U);
    // Each unlisted character, a surrogate pair and a lone surrogate of either
    // kind: one default byte each, and the text counts as losing characters.
    const std::u16string text = u"a" + missing + u"\U0001F600b\xDC00\xD800";
    // The expected bytes are 'a', one '?' for each of the three unlisted characters, one '?' for
    // the whole pair U+1F600, then 'b'. After that comes one '?' each for the lone low and high
    // surrogates, eight bytes in all.
    const std::vector<std::uint8_t> expected = {'a', '?', '?', '?', '?', 'b', '?', '?'};
    // The expected bytes above hard-code '?', so the description's default byte must be that
    // character.
    EXPECT_EQ(file.DefaultByte, '?');
    EXPECT_EQ(V(encoding->GetBytes(text)), expected);
    EXPECT_TRUE(encoding->LosesCharacters(text));
    // Each kind of loss must be reported on its own as well as inside a longer text.
    for (const std::u16string& single :
         {std::u16string(1, missing[0]), std::u16string(u"\U0001F600"),
          std::u16string(u"\xD800")}) {
        EXPECT_TRUE(encoding->LosesCharacters(single));
    }
    // A '?' typed in the text maps to itself and is not a lost character.
    EXPECT_FALSE(encoding->LosesCharacters(u"plain ASCII?"));
}

TEST_P(CodePage, ListedBytesReadBackAsTheirCharacters) {
    const ::bestfit::TCodePageFile file = Description(GetParam());
    const auto encoding = TEncoding::ForCodePage(GetParam());
    // Each listed single byte is decoded on its own and must give exactly its one character.
    for (const auto& [byte, unicode] : file.SingleBytes) {
        const std::uint8_t bytes[] = {byte};
        EXPECT_EQ(encoding->GetString(bytes), std::u16string(1, unicode)) << int{byte};
    }
    // Double-byte characters: every thirteenth, and all of them in one text.
    std::vector<std::uint8_t> all;
    std::u16string text;
    for (std::size_t i = 0; i < file.DoubleBytes.size(); ++i) {
        const ::bestfit::TDoubleEntry& entry = file.DoubleBytes[i];
        const std::uint8_t pair[] = {entry.Lead, entry.Trail};
        // Only every thirteenth pair is decoded alone. Every pair still goes into the joined
        // buffer.
        if (i % 13 == 0) {
            EXPECT_EQ(encoding->GetString(pair), std::u16string(1, entry.Unicode))
                << int{entry.Lead} << " " << int{entry.Trail};
        }
        all.insert(all.end(), {entry.Lead, entry.Trail});
        text.push_back(static_cast<char16_t>(entry.Unicode));
    }
    // Decoding all pairs in one buffer checks that the decoder stays in step across pair
    // boundaries.
    EXPECT_EQ(encoding->GetString(all), text);
}

// Runs each TEST_P above once per entry of kCodePages, under the prefix Windows.
INSTANTIATE_TEST_SUITE_P(Windows, CodePage, testing::ValuesIn(kCodePages));

// Characters a code page lacks map to look-alikes, such as U+0141 to 'L', U+FF21 to 'A' and U+221E
// to '8'. These are not the default byte, so LosesCharacters stays false.
TEST(CodePage, BestFitReplacesWhatTheCodePageLacks) {
    struct Case {
        int codePage;
        std::u16string text;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {1252, u"\u0141\u00f3d\u017a", {'L', 0xF3, 'd', 'z'}},
        {1252, u"\u0100\u0151\uff21\u221e", {'A', 'o', 'A', '8'}},
        {1250, u"\u0142\u00df\u20ac\u0100", {0xB3, 0xDF, 0x80, 'A'}},
        {1251, u"\u041a\u043b\u044e\u0447 \u00c0\u00e9", {0xCA, 0xEB, 0xFE, 0xF7, ' ', 'A', 'e'}},
        {932, u"\u65e5a\uff21\u00e4", {0x93, 0xFA, 'a', 0x82, 0x60, 'a'}},
    };
    for (const Case& c : cases) {
        const auto encoding = TEncoding::ForCodePage(c.codePage);
        EXPECT_EQ(V(encoding->GetBytes(c.text)), c.bytes) << c.codePage;
        EXPECT_FALSE(encoding->LosesCharacters(c.text)) << c.codePage;
    }
}

// Malformed double-byte input decodes to the code page's default character: U+30FB for 932 and '?'
// for 936 and 950. When a lead byte is followed by a trail it does not take, the two bytes become
// one default character. For example, {0x81, 0x20, 'b'} gives U+30FB then 'b', with no space.
TEST(CodePage, BytesWithoutCharacterReadAsTheDefaultCharacter) {
    struct Case {
        int codePage;
        std::vector<std::uint8_t> bytes;
        std::u16string text;
    };
    const Case cases[] = {
        // A lead byte at the end, and a lead byte with a trail that it does not take.
        {932, {'a', 0x82}, u"a\u30fb"},
        {932, {0x81, 0x20, 'b'}, u"\u30fbb"},
        {936, {'a', 0x81}, u"a?"},
        {950, {0xA1, 0x20, 'b'}, u"?b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEncoding::ForCodePage(c.codePage)->GetString(c.bytes), c.text) << c.codePage;
    }
}

} // namespace

} // namespace zweifisch
