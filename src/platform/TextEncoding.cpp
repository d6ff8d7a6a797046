/*
 * Converts between UTF-16 strings and bytes as UTF-8, UTF-16LE or a Windows ANSI code page, and
 * picks the ANSI code page for a POSIX locale name. The UTF-8 and UTF-16LE encodings are stateless
 * singletons. A code page encoding looks up tables by number, encodes each character through a
 * two-level wide table, and decodes through single-byte and lead-byte tables. What the target
 * lacks becomes '?' or the default byte when encoding, and a replacement or default character when
 * decoding. So no conversion reports failure; only constructing an encoding for an unknown code
 * page throws.
 */
#include "platform/TextEncoding.h"

#include "platform/BestFitTables.h"
#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace zweifisch {

namespace {

constexpr char16_t ReplacementChar = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Encodes UTF-16 as UTF-8 into any byte container with push_back, so it serves both TBytes and
// std::string. A valid pair becomes one code point: D83D DE00 gives 0x1F600 and the bytes F0 9F 98
// 80. A lone surrogate becomes one '?'.
template <typename Out> void AppendUtf8(std::u16string_view text, Out& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            out.push_back('?');
            continue;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
}

// Decodes UTF-8; every byte that does not start a valid, shortest-form
// sequence of a scalar value gives one U+FFFD.
std::u16string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    // Decoding appends at most one UTF-16 unit per byte, so this reserve covers the whole result.
    text.reserve(bytes.size());
    AppendUtf8AsUtf16(bytes, text, TUtf8Policy::Lenient);
    return text;
}

class TUtf8Encoding final : public TEncoding {
public:
    TBytes GetBytes(std::u16string_view text) const override {
        TBytes bytes;
        // Three bytes per unit is the most the encoder can write, since a surrogate pair of two
        // units takes four bytes.
        bytes.reserve(text.size() * 3);
        AppendUtf8(text, bytes);
        return bytes;
    }
    std::u16string GetString(std::span<const std::uint8_t> bytes) const override {
        return DecodeUtf8(bytes);
    }
    std::string Name() const override { return "UTF-8"; }
};

class TUtf16LeEncoding final : public TEncoding {
public:
    TBytes GetBytes(std::u16string_view text) const override {
        TBytes bytes;
        bytes.reserve(text.size() * 2);
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return bytes;
    }
    std::u16string GetString(std::span<const std::uint8_t> bytes) const override {
        std::u16string text;
        text.reserve(bytes.size() / 2 + 1);
        // Bytes pair up low byte first; an odd last byte forms no unit, so 41 00 42 decodes to "A"
        // followed by one U+FFFD.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        }
        if (bytes.size() % 2 != 0) {
            text.push_back(ReplacementChar);
        }
        return text;
    }
    std::string Name() const override { return "UTF-16LE"; }
};

// Lowers ASCII letters only and ignores the C locale, so locale names compare the same in any
// environment.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return lower;
}

} // namespace

// The static is built on first use, thread-safely, and lives until exit, so the returned reference
// never dangles.
const TEncoding& TEncoding::UTF8() {
    static const TUtf8Encoding encoding;
    return encoding;
}

const TEncoding& TEncoding::Unicode() {
    static const TUtf16LeEncoding encoding;
    return encoding;
}

std::unique_ptr<TCodePageEncoding> TEncoding::ForCodePage(int codePage) {
    return std::make_unique<TCodePageEncoding>(codePage);
}

// The choice is made once per process. If the system's code page has no tables, the constructor's
// Exception is caught and 1252 is used instead.
const TCodePageEncoding& TEncoding::ANSI() {
    static const std::unique_ptr<TCodePageEncoding> encoding = [] {
        try {
            return ForCodePage(SystemAnsiCodePage());
        } catch (const Exception&) {
            return ForCodePage(1252);
        }
    }();
    return *encoding;
}

// FTables is only borrowed. A null lookup throws here, so every other member dereferences FTables
// without a check.
TCodePageEncoding::TCodePageEncoding(int codePage)
    : FTables(bestfit::FindCodePageTables(codePage)) {
    if (FTables == nullptr) {
        throw Exception("Code page " + std::to_string(codePage) + " is not supported");
    }
}

int TCodePageEncoding::CodePage() const {
    return FTables->CodePage;
}

std::string TCodePageEncoding::Name() const {
    return "CP" + std::to_string(FTables->CodePage);
}

std::string TCodePageEncoding::DisplayName() const {
    return "Windows-" + std::to_string(FTables->CodePage);
}

namespace {

// Does a two-level lookup: WideIndex maps the unit's high byte to a 256-entry page of WidePages,
// and the low byte picks the entry. A value above 0xFF stands for a lead and trail byte pair, and
// Unmapped means no representation.
std::uint16_t BytesOf(const bestfit::TCodePageTables& tables, char16_t unit) {
    return tables.WidePages[256 * tables.WideIndex[unit >> 8] + (unit & 0xFF)];
}

// Calls emit with the bytes of each character, or with Unmapped for one that
// the code page cannot represent (a surrogate pair is one such character, a
// lone surrogate as well), and with the character's own code unit.
template <typename Emit>
void ForEachCharacter(const bestfit::TCodePageTables& tables, std::u16string_view text, Emit emit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A valid pair is reported once, with its low surrogate as the unit; both the pair and a
        // lone surrogate count as unmapped.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
            emit(bestfit::Unmapped, text[i]);
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            emit(bestfit::Unmapped, text[i]);
        } else {
            emit(BytesOf(tables, text[i]), text[i]);
        }
    }
}

} // namespace

TBytes TCodePageEncoding::GetBytes(std::u16string_view text) const {
    TBytes bytes;
    // The most there can be, so that a password's bytes are never copied
    // while the vector grows.
    bytes.reserve(text.size() * (FTables->DoubleByte ? 2 : 1));
    // Each unmapped character gives exactly one default byte, and a two-byte value is written lead
    // byte first, then trail byte.
    ForEachCharacter(*FTables, text, [&](std::uint16_t value, char16_t /*unit*/) {
        if (value == bestfit::Unmapped) {
            bytes.push_back(FTables->DefaultByte);
            return;
        }
        if (value > 0xFF) {
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    });
    return bytes;
}

bool TCodePageEncoding::LosesCharacters(std::u16string_view text) const {
    // A character is lost when the code page has nothing for it, and also
    // when best fit turns it into the default byte ("？" and "¿" into "?"):
    // the key then no longer tells it from the default character itself.
    bool loses = false;
    // SingleBytes[DefaultByte] is the character the default byte itself stands for, and only that
    // character may map to the default byte without loss. Once loses is true it stays true,
    // although the rest of the text is still walked.
    ForEachCharacter(*FTables, text, [&](std::uint16_t value, char16_t unit) {
        loses =
            loses || value == bestfit::Unmapped ||
            (value == FTables->DefaultByte && unit != FTables->SingleBytes[FTables->DefaultByte]);
    });
    return loses;
}

std::u16string TCodePageEncoding::GetString(std::span<const std::uint8_t> bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    // A table entry marked Unmapped decodes to the code page's default Unicode character.
    const auto orDefault = [this](char16_t unit) {
        return unit == bestfit::Unmapped ? FTables->DefaultUnicode : unit;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        const bestfit::TLeadByte* lead =
            FTables->LeadBytes != nullptr ? &FTables->LeadBytes[byte] : nullptr;
        // A LastTrail below FirstTrail marks a byte that is not a lead byte. Single-byte code
        // pages have no LeadBytes at all, so every byte goes through SingleBytes.
        if (lead == nullptr || lead->LastTrail < lead->FirstTrail) {
            text.push_back(orDefault(FTables->SingleBytes[byte]));
            continue;
        }
        // A lead byte takes the next byte with it, whatever that is; a pair
        // without a character, and a lead byte at the end, give the default.
        if (i + 1 == bytes.size()) {
            text.push_back(FTables->DefaultUnicode);
            continue;
        }
        // The trail byte is consumed even when it falls outside the range, so the pair gives one
        // default character and that byte is not decoded again. Inside the range it indexes
        // DoubleBytes: with FirstTrail 0x40, a trail of 0x41 reads entry Offset + 1.
        const std::uint8_t trail = bytes[++i];
        text.push_back(
            trail >= lead->FirstTrail && trail <= lead->LastTrail
                ? orDefault(FTables->DoubleBytes[lead->Offset + trail - lead->FirstTrail])
                : FTables->DefaultUnicode);
    }
    return text;
}

// LC_ALL wins over LC_CTYPE, and LC_CTYPE over LANG, the same precedence the C library uses for
// the character type category.
std::string UserLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable); // NOLINT(concurrency-mt-unsafe)
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

int AnsiCodePageForLocale(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const std::size_t languageEnd = localeName.find_first_of("_.@");
    const std::string language = Lower(localeName.substr(0, languageEnd));
    std::string territory;
    if (languageEnd != std::string_view::npos && localeName[languageEnd] == '_') {
        const std::string_view rest = localeName.substr(languageEnd + 1);
        territory = Lower(rest.substr(0, rest.find_first_of(".@")));
    }
    std::string modifier;
    if (const std::size_t at = localeName.find('@'); at != std::string_view::npos) {
        modifier = Lower(localeName.substr(at + 1));
    }

    // Languages written in either script follow the script.
    if (language == "sr" || language == "bs") {
        // Bosnian is taken as Latin unless the modifier is @cyrillic, and Serbian as Cyrillic
        // unless it is @latin.
        return modifier == "latin" || (language == "bs" && modifier != "cyrillic") ? 1250 : 1251;
    }
    if (language == "uz" || language == "az") {
        // Uzbek and Azerbaijani give 1254 unless the modifier is @cyrillic.
        return modifier == "cyrillic" ? 1251 : 1254;
    }
    if (language == "zh") {
        // zh_TW, zh_HK and zh_MO give 950; any other Chinese locale, including one without a
        // territory, gives 936.
        return territory == "tw" || territory == "hk" || territory == "mo" ? 950 : 936;
    }

    struct Entry {
        const char* language;
        int codePage;
    };
    static constexpr Entry table[] = {
        {"th", 874},  {"ja", 932},  {"ko", 949},  {"cs", 1250}, {"pl", 1250},  {"hu", 1250},
        {"sk", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250}, {"sq", 1250},  {"tk", 1250},
        {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},  {"kk", 1251},
        {"ky", 1251}, {"mn", 1251}, {"tt", 1251}, {"ba", 1251}, {"tg", 1251},  {"sah", 1251},
        {"el", 1253}, {"tr", 1254}, {"he", 1255}, {"iw", 1255}, {"yi", 1255},  {"ar", 1256},
        {"fa", 1256}, {"ur", 1256}, {"ug", 1256}, {"ps", 1256}, {"ckb", 1256}, {"et", 1257},
        {"lv", 1257}, {"lt", 1257}, {"vi", 1258},
    };
    // Only the language is matched, so territory and codeset never change these results. An
    // unlisted language, including C and POSIX, falls to 1252.
    for (const Entry& entry : table) {
        if (language == entry.language) {
            return entry.codePage;
        }
    }
    return 1252;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    AppendUtf8(text, out);
    return out;
}

// Decoding is lenient, so each invalid byte becomes U+FFFD instead of stopping the conversion.
std::u16string FromUtf8(std::string_view text) {
    return DecodeUtf8({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace zweifisch
