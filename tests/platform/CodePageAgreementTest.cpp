// Our code page tables against Windows' own conversion: WideCharToMultiByte
// without flags (best fit included) and MultiByteToWideChar must give what
// TCodePageEncoding gives, for every ANSI code page; the one the system uses
// is the one passwords are hashed in.

#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zweifisch {

namespace {

#ifdef _WIN32

// wine exports wine_get_version from its ntdll and Windows does not; the tests use this check to
// skip the cases where wine's conversion differs from Windows'.
bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Uses the usual two calls: the first, with no output buffer, returns the size needed; the second
// fills a buffer of that size. Flags 0 and no default character leave best-fit mapping and the
// system's default character in effect. The explicit length keeps a terminating NUL out of the
// result.
std::vector<std::uint8_t> WindowsBytes(int codePage, std::u16string_view text) {
    // On Windows wchar_t is 16 bits, so UTF-16 units can be passed as they are.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(static_cast<UINT>(codePage), 0, wide, length, nullptr, 0,
                                         nullptr, nullptr);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    WideCharToMultiByte(static_cast<UINT>(codePage), 0, wide, length,
                        reinterpret_cast<char*>(bytes.data()), size, nullptr, nullptr);
    return bytes;
}

// The same two-call pattern as WindowsBytes, in the other direction; an empty result comes back
// when the first call returns 0.
std::u16string WindowsText(int codePage, const std::vector<std::uint8_t>& bytes) {
    const auto* narrow = reinterpret_cast<const char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    const int size =
        MultiByteToWideChar(static_cast<UINT>(codePage), 0, narrow, length, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(static_cast<UINT>(codePage), 0, narrow, length,
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

// The result is copied into a vector of bytes so that it compares with WindowsBytes directly
// through ==.
std::vector<std::uint8_t> OurBytes(const TCodePageEncoding& encoding, std::u16string_view text) {
    const TBytes bytes = encoding.GetBytes(text);
    return {bytes.begin(), bytes.end()};
}

struct TAgreement {
    // Compared counts every input tried and Differing those whose results disagree; the test
    // prints both and requires Differing to be 0.
    int Compared = 0;
    int Differing = 0;
};

// Every BMP character that is no surrogate, one at a time, then all of them
// in one text.
TAgreement CompareEncoding(const TCodePageEncoding& encoding) {
    TAgreement agreement;
    std::u16string all;
    // The counter is char32_t because a char16_t counter would wrap past 0xFFFF and the loop would
    // never end. The loop starts at 1, so NUL is left out.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        // A surrogate alone is no character; lone surrogates are checked separately in the test
        // itself.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        const std::u16string text(1, static_cast<char16_t>(unit));
        all += text;
        ++agreement.Compared;
        if (WindowsBytes(encoding.CodePage(), text) != OurBytes(encoding, text)) {
            // Every difference is counted, but only the first five are reported, so a badly wrong
            // table does not flood the output.
            if (++agreement.Differing <= 5) {
                ADD_FAILURE() << encoding.Name() << ": U+" << std::hex
                              << static_cast<unsigned>(unit) << " converts differently";
            }
        }
    }
    // The concatenation of all the characters is also converted in one call, so results that
    // differ only in a long text show up as well.
    EXPECT_EQ(WindowsBytes(encoding.CodePage(), all), OurBytes(encoding, all)) << encoding.Name();
    return agreement;
}

// Every byte, and for a double-byte code page every pair after a lead byte.
TAgreement CompareDecoding(const TCodePageEncoding& encoding) {
    TAgreement agreement;
    std::vector<std::vector<std::uint8_t>> inputs;
    for (int first = 0; first < 256; ++first) {
        inputs.push_back({static_cast<std::uint8_t>(first)});
        // For single-byte code pages, and for bytes that are no lead byte, the loop condition is
        // false at once, so only the single byte is tried. A lead byte is tried both alone and
        // with each of the 256 trail bytes.
        for (int second = 0;
             second < 256 &&
             IsDBCSLeadByteEx(static_cast<UINT>(encoding.CodePage()), static_cast<BYTE>(first));
             ++second) {
            inputs.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
        }
    }
    for (const std::vector<std::uint8_t>& bytes : inputs) {
        // wine keeps a NUL after a lead byte as a character of its own; our
        // tables, like every other trail byte, take it into the pair.
        if (bytes.size() == 2 && bytes[1] == 0 && RunsUnderWine()) {
            continue;
        }
        ++agreement.Compared;
        if (WindowsText(encoding.CodePage(), bytes) != encoding.GetString(bytes)) {
            if (++agreement.Differing <= 5) {
                ADD_FAILURE() << encoding.Name() << ": bytes " << std::hex
                              << static_cast<unsigned>(bytes[0]) << " "
                              << (bytes.size() > 1 ? static_cast<unsigned>(bytes[1]) : 0U)
                              << " read differently";
            }
        }
    }
    return agreement;
}

#endif

// The ANSI code pages that have tables here, each run as its own instance of the test below.
constexpr int kCodePages[] = {874,  932,  936,  949,  950,  1250, 1251,
                              1252, 1253, 1254, 1255, 1256, 1257, 1258};

class CodePageAgreement : public testing::TestWithParam<int> {};

TEST_P(CodePageAgreement, WindowsConvertsAsWeDo) {
#ifndef _WIN32
    GTEST_SKIP() << "WideCharToMultiByte exists only on Windows";
#else
    // IsValidCodePage returns 0 for a code page that is not installed, and WideCharToMultiByte
    // would then fail; such an instance is skipped, not failed.
    if (IsValidCodePage(static_cast<UINT>(GetParam())) == 0) {
        GTEST_SKIP() << "code page " << GetParam() << " is not installed";
    }
    const auto encoding = TEncoding::ForCodePage(GetParam());
    const TAgreement encoded = CompareEncoding(*encoding);
    const TAgreement decoded = CompareDecoding(*encoding);
    EXPECT_EQ(encoded.Differing, 0);
    EXPECT_EQ(decoded.Differing, 0);
    // Lone surrogates have no character either.
    const std::u16string lone[] = {{u'a', char16_t{0xD800}, u'b'}, {char16_t{0xDC00}}};
    for (const std::u16string& text : lone) {
        EXPECT_EQ(WindowsBytes(GetParam(), text), OurBytes(*encoding, text)) << encoding->Name();
    }
    // Prints the agreement counts even when all match, so the number of characters and byte
    // sequences covered shows in the log.
    std::cout << encoding->Name() << ": " << encoded.Compared - encoded.Differing << " of "
              << encoded.Compared << " characters and " << decoded.Compared - decoded.Differing
              << " of " << decoded.Compared << " byte sequences as Windows converts them\n";
#endif
}

INSTANTIATE_TEST_SUITE_P(AnsiCodePages, CodePageAgreement, testing::ValuesIn(kCodePages));

TEST(CodePageAgreementTest, PasswordsUseTheSystemsAnsiCodePage) {
#ifndef _WIN32
    GTEST_SKIP() << "GetACP exists only on Windows";
#else
    // The code page the library reports must be the one Windows uses for ANSI conversion, since
    // passwords are hashed in it.
    EXPECT_EQ(SystemAnsiCodePage(), static_cast<int>(GetACP()));
    EXPECT_EQ(TEncoding::ANSI().CodePage(), static_cast<int>(GetACP()))
        << "the system's code page has no tables here";
#endif
}

TEST(CodePageAgreementTest, ASurrogatePairBecomesOneDefaultCharacter) {
#ifndef _WIN32
    GTEST_SKIP() << "WideCharToMultiByte exists only on Windows";
#else
    if (RunsUnderWine()) {
        GTEST_SKIP() << "wine writes one default character per half of a pair, Windows one per "
                        "character";
    }
    // U+1F600 is a surrogate pair in UTF-16; Windows writes a single default character for the
    // whole pair, and the library must do the same.
    const std::u16string text = u"a\U0001F600b";
    EXPECT_EQ(WindowsBytes(SystemAnsiCodePage(), text), OurBytes(TEncoding::ANSI(), text));
#endif
}

} // namespace

} // namespace zweifisch
