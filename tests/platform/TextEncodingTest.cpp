/*
 * Tests the conversion between UTF-16 text and code-page bytes and the choice of code page:
 * AnsiCodePageForLocale maps a locale name to a code page, TEncoding::ForCodePage gives an encoder
 * whose GetBytes and GetString convert in each direction, and UserLocaleName picks the locale from
 * the environment. Characters a code page lacks and invalid UTF-8 are expected to turn into
 * substitutes rather than fail, while an unknown code page throws Exception.
 */
#include "platform/TextEncoding.h"
#include "platform/Exception.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zweifisch {

namespace {

// Copies the encoder's bytes into a std::vector<std::uint8_t> so they compare directly with the
// literal byte lists below.
std::vector<std::uint8_t> V(const TBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

// Each of the 14 characters takes exactly one byte here, so the expected list has one entry per
// UTF-16 unit, and decoding that list must give the same text back.
TEST(TextEncoding, GermanTextInWindows1252) {
    ASSERT_EQ(AnsiCodePageForLocale("de_DE.UTF-8"), 1252);
    const auto encoding = TEncoding::ForCodePage(1252);
    const std::u16string text = u"Gr\u00fc\u00dfe \u00c4\u00d6\u00dc\u00e4\u00f6 \u20ac5";
    const std::vector<std::uint8_t> expected = {'G',  'r',  0xFC, 0xDF, 'e', ' ',  0xC4,
                                                0xD6, 0xDC, 0xE4, 0xF6, ' ', 0x80, '5'};
    EXPECT_EQ(V(encoding->GetBytes(text)), expected);
    EXPECT_EQ(encoding->GetString(expected), text);
}

// Each character that cannot be shown costs one '?': the two-unit surrogate pair counts once, so 8
// input units give 7 bytes, and ł falls back to 'l' instead of '?'.
TEST(TextEncoding, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
    const auto cp1252 = TEncoding::ForCodePage(1252);
    // An ideograph, a character outside the BMP, a lone surrogate; Polish l
    // with stroke has a best fit.
    EXPECT_EQ(V(cp1252->GetBytes(u"a\u65e5b\U0001F600c\xD800\u0142")),
              (std::vector<std::uint8_t>{'a', '?', 'b', '?', 'c', '?', 'l'}));
    // Code page 1250 holds all three characters, so no fallback happens.
    const auto cp1250 = TEncoding::ForCodePage(1250);
    EXPECT_EQ(V(cp1250->GetBytes(u"\u0142\u00df\u20ac")),
              (std::vector<std::uint8_t>{0xB3, 0xDF, 0x80}));
    // Code page 932 uses two bytes for the ideograph and one for 'a'.
    const auto cp932 = TEncoding::ForCodePage(932);
    EXPECT_EQ(V(cp932->GetBytes(u"\u65e5a")), (std::vector<std::uint8_t>{0x93, 0xFA, 'a'}));
    // An unknown code page throws instead of falling back to a default.
    EXPECT_THROW(TEncoding::ForCodePage(99999), Exception);
}

// Empty, "C" and "POSIX" all map to 1252; the "@latin" modifier moves sr_RS from 1251 to 1250.
TEST(TextEncoding, LocaleNamesChooseTheirCodePage) {
    const std::pair<const char*, int> cases[] = {
        {"de_DE.UTF-8", 1252}, {"en_US", 1252},      {"C", 1252},
        {"POSIX", 1252},       {"", 1252},           {"fr_FR@euro", 1252},
        {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250},      {"ru_RU.UTF-8", 1251},
        {"uk_UA", 1251},       {"sr_RS", 1251},      {"sr_RS@latin", 1250},
        {"ja_JP.UTF-8", 932},  {"zh_CN.UTF-8", 936}, {"zh_TW", 950},
        {"ko_KR", 949},        {"el_GR", 1253},      {"tr_TR", 1254},
        {"he_IL", 1255},       {"ar_EG", 1256},      {"lt_LT", 1257},
        {"vi_VN", 1258},       {"th_TH", 874},       {"DE_de", 1252},
    };
    // Checking ForCodePage too ensures that every code page the mapping can return is one the
    // encoder can build.
    for (const auto& [locale, codePage] : cases) {
        EXPECT_EQ(AnsiCodePageForLocale(locale), codePage) << locale;
        EXPECT_NO_THROW(TEncoding::ForCodePage(codePage)) << codePage;
    }
}

// LC_ALL outranks LC_CTYPE, which outranks LANG, and an empty LC_ALL counts as not set. The values
// are copied into strings before any change, since later setenv calls may invalidate the pointers
// getenv returned.
TEST(TextEncoding, UserLocaleFollowsTheUsualPrecedence) {
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")};
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    SetEnvironment("LC_ALL", "");
    SetEnvironment("LC_CTYPE", "pl_PL.UTF-8");
    SetEnvironment("LANG", "de_DE.UTF-8");
    EXPECT_EQ(UserLocaleName(), "pl_PL.UTF-8");
    UnsetEnvironment("LC_CTYPE");
    EXPECT_EQ(UserLocaleName(), "de_DE.UTF-8");
    SetEnvironment("LC_ALL", "ru_RU");
    EXPECT_EQ(UserLocaleName(), "ru_RU");
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr) {
            SetEnvironment(names[i], keep[i]);
        } else {
            UnsetEnvironment(names[i]);
        }
    }
}

// U+1F600 becomes four UTF-8 bytes and, in UTF-16LE, a surrogate pair written low byte first.
TEST(TextEncoding, Utf8AndUtf16RoundTrip) {
    const std::u16string text = u"A\u00e4\u20ac\U0001F600";
    const std::vector<std::uint8_t> utf8 = {'A',  0xC3, 0xA4, 0xE2, 0x82,
                                            0xAC, 0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(V(TEncoding::UTF8().GetBytes(text)), utf8);
    EXPECT_EQ(TEncoding::UTF8().GetString(utf8), text);
    EXPECT_EQ(ToUtf8(text), std::string(utf8.begin(), utf8.end()));
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    const std::vector<std::uint8_t> utf16 = {'A', 0, 0xE4, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(V(TEncoding::Unicode().GetBytes(text)), utf16);
    EXPECT_EQ(TEncoding::Unicode().GetString(utf16), text);
}

// Only the ends are pinned: every unit between 'a' and 'b' must be U+FFFD, whatever their count,
// and the trailing lone lead byte yields a final U+FFFD.
TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters) {
    const std::vector<std::uint8_t> bad = {'a',  0xC0, 0xAF, 0xED, 0xA0,
                                           0x80, 0xF4, 0x90, 'b',  0xE2};
    const std::u16string decoded = TEncoding::UTF8().GetString(bad);
    EXPECT_EQ(decoded.front(), u'a');
    EXPECT_EQ(decoded[decoded.size() - 2], u'b');
    EXPECT_EQ(decoded.back(), u'\xFFFD');
    // The bound i + 2 < size stops before index size - 2, which holds 'b'.
    for (std::size_t i = 1; i + 2 < decoded.size(); ++i) {
        EXPECT_EQ(decoded[i], u'\xFFFD');
    }
}

} // namespace zweifisch
