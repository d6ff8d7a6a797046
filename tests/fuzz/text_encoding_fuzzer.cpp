// The text encodings: UTF-8 in both policies, UTF-16, the code pages with
// best fit, and the escaping of hidden characters. Nothing faults, and what
// each conversion promises holds.
#include "platform/TextEncoding.h"
#include "platform/Utf8.h"
#include "platform/VisibleText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace zweifisch {

namespace {

constexpr std::array CodePages = {874,  932,  936,  949,  950,  1250, 1251,
                                  1252, 1253, 1254, 1255, 1256, 1257, 1258};

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

} // namespace zweifisch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zweifisch;
    if (size < 1) {
        return 0;
    }
    static const auto encodings = [] {
        std::array<std::unique_ptr<TCodePageEncoding>, CodePages.size()> all;
        for (std::size_t i = 0; i < CodePages.size(); ++i) {
            all[i] = TEncoding::ForCodePage(CodePages[i]);
        }
        return all;
    }();
    const TCodePageEncoding& codePage = *encodings[data[0] % CodePages.size()];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);

    // UTF-8: lenient decoding never grows beyond one unit per byte, strict
    // decoding accepts exactly what round-trips.
    std::u16string lenient;
    AppendUtf8AsUtf16(bytes, lenient, TUtf8Policy::Lenient);
    Require(lenient.size() <= bytes.size());
    std::u16string strict;
    const bool valid = AppendUtf8AsUtf16(bytes, strict, TUtf8Policy::Strict);
    const std::string asText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (valid) {
        Require(strict == lenient && ToUtf8(strict) == asText);
    }

    // The bytes as UTF-16 units: through a code page and back, the escaping.
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    const TBytes ansi = codePage.GetBytes(units);
    const bool loses = codePage.LosesCharacters(units);
    if (!loses) {
        // Nothing lost: every "?" in the bytes was a "?" in the text (no
        // trail byte of a double-byte code page is "?").
        Require(std::count(ansi.begin(), ansi.end(), '?') ==
                std::count(units.begin(), units.end(), u'?'));
    }
    (void)codePage.GetString(bytes);
    (void)TEncoding::Unicode().GetString(bytes);
    (void)TEncoding::UTF8().GetBytes(units);

    const std::string visible = VisibleUtf8(asText);
    for (const unsigned char c : visible) {
        Require(c >= 0x20 && c != 0x7F);
    }
    std::u16string checked;
    Require(AppendUtf8AsUtf16(
        std::span(reinterpret_cast<const std::uint8_t*>(visible.data()), visible.size()), checked,
        TUtf8Policy::Strict));
    for (const char16_t unit : VisibleText(units)) {
        Require(!IsHiddenCharacter(unit));
    }
    return 0;
}
