#include "platform/TextEncoding.h"

#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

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
    text.reserve(bytes.size());
    AppendUtf8AsUtf16(bytes, text, TUtf8Policy::Lenient);
    return text;
}

class TUtf8Encoding final : public TEncoding {
public:
    TBytes GetBytes(std::u16string_view text) const override {
        TBytes bytes;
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
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        }
        if (bytes.size() % 2 != 0) {
            text.push_back(kReplacementChar);
        }
        return text;
    }
    std::string Name() const override { return "UTF-16LE"; }
};

// One iconv conversion, closed on every path.
class TIconv {
public:
    TIconv(const std::string& to, const std::string& from)
        : FHandle(iconv_open(to.c_str(), from.c_str())) {}
    ~TIconv() {
        if (Valid()) {
            iconv_close(FHandle);
        }
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool Valid() const {
        return FHandle != reinterpret_cast<iconv_t>(-1);
    } // NOLINT(performance-no-int-to-ptr)

    // Converts input to out. On a sequence that cannot be converted, appends
    // the replacement bytes and skips the input bytes that skip() counts for
    // the sequence starting there.
    template <typename Skip>
    void Convert(std::span<const std::uint8_t> input, TBytes& out,
                 std::span<const std::uint8_t> replacement, Skip skip) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): iconv's interface is not const
        auto* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(input.data()));
        std::size_t inLeft = input.size();
        std::size_t written = out.size();
        out.resize(written + input.size() * 2 + 16);
        while (inLeft > 0) {
            char* target = reinterpret_cast<char*>(out.data() + written);
            std::size_t outLeft = out.size() - written;
            const std::size_t result = iconv(FHandle, &in, &inLeft, &target, &outLeft);
            written = out.size() - outLeft;
            if (result != static_cast<std::size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ or EINVAL: the input cannot be converted here.
            if (out.size() - written < replacement.size()) {
                out.resize(out.size() * 2 + 16);
            }
            std::copy(replacement.begin(), replacement.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(written));
            written += replacement.size();
            const std::size_t step =
                std::min(skip(reinterpret_cast<const std::uint8_t*>(in), inLeft), inLeft);
            in += step;
            inLeft -= step;
        }
        out.resize(written);
    }

private:
    iconv_t FHandle;
};

class TCodePageEncoding final : public TEncoding {
public:
    explicit TCodePageEncoding(int codePage) : FName("CP" + std::to_string(codePage)) {
        TIconv probe(FName, "UTF-16LE");
        if (!probe.Valid()) {
            throw Exception("Code page " + std::to_string(codePage) + " is not supported");
        }
    }

    TBytes GetBytes(std::u16string_view text) const override {
        const TBytes utf16 = TUtf16LeEncoding().GetBytes(text);
        TBytes out;
        TIconv conversion(FName, "UTF-16LE");
        static constexpr std::uint8_t question[] = {'?'};
        // One "?" per character that the code page cannot represent: a
        // surrogate pair is one character, a lone surrogate one as well.
        conversion.Convert(utf16, out, question, [](const std::uint8_t* at, std::size_t left) {
            const auto unit = [at](std::size_t i) {
                return static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
            };
            return left >= 4 && IsHighSurrogate(unit(0)) && IsLowSurrogate(unit(1))
                       ? std::size_t{4}
                       : std::size_t{2};
        });
        return out;
    }

    std::u16string GetString(std::span<const std::uint8_t> bytes) const override {
        TBytes utf16;
        TIconv conversion("UTF-16LE", FName);
        static constexpr std::uint8_t question[] = {'?', 0};
        conversion.Convert(bytes, utf16, question,
                           [](const std::uint8_t*, std::size_t) { return std::size_t{1}; });
        return TUtf16LeEncoding().GetString(utf16);
    }

    std::string Name() const override { return FName; }

private:
    std::string FName;
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return lower;
}

} // namespace

const TEncoding& TEncoding::UTF8() {
    static const TUtf8Encoding encoding;
    return encoding;
}

const TEncoding& TEncoding::Unicode() {
    static const TUtf16LeEncoding encoding;
    return encoding;
}

std::unique_ptr<TEncoding> TEncoding::ForCodePage(int codePage) {
    return std::make_unique<TCodePageEncoding>(codePage);
}

const TEncoding& TEncoding::ANSI() {
    static const std::unique_ptr<TEncoding> encoding = [] {
        try {
            return ForCodePage(AnsiCodePageForLocale(UserLocaleName()));
        } catch (const Exception&) {
            return ForCodePage(1252);
        }
    }();
    return *encoding;
}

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
        return modifier == "latin" || (language == "bs" && modifier != "cyrillic") ? 1250 : 1251;
    }
    if (language == "uz" || language == "az") {
        return modifier == "cyrillic" ? 1251 : 1254;
    }
    if (language == "zh") {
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

std::u16string FromUtf8(std::string_view text) {
    return DecodeUtf8({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
