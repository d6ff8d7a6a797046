#pragma once

#include "platform/Bytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Texts are UTF-16 (std::u16string). A TEncoding turns them into bytes and back.
//
// Conversions never fail: a character that the target cannot represent, and an
// unpaired surrogate, becomes "?" (one per UTF-16 code unit); bytes that are no
// valid text in the source encoding become U+FFFD (UTF-8) or "?" (code pages).
class TEncoding {
public:
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;
    virtual ~TEncoding() = default;

    virtual TBytes GetBytes(std::u16string_view text) const = 0;
    virtual std::u16string GetString(std::span<const std::uint8_t> bytes) const = 0;
    // A short name for messages and tests ("UTF-8", "UTF-16LE", "CP1252", ...).
    virtual std::string Name() const = 0;

    static const TEncoding& UTF8();
    // UTF-16 little-endian, the in-memory form of the text itself.
    static const TEncoding& Unicode();
    // The ANSI code page of the user's locale, chosen once per process.
    static const TEncoding& ANSI();
    // A Windows code page (1250, 1252, 932, ...) through the system's iconv.
    // Raises Exception when the system does not know the code page.
    static std::unique_ptr<TEncoding> ForCodePage(int codePage);

protected:
    TEncoding() = default;
};

// The Windows ANSI code page for a POSIX locale name such as "de_DE.UTF-8",
// "pl_PL", "sr_RS@latin" or "C": 1252 for German, English and every language
// without a code page of its own.
int AnsiCodePageForLocale(std::string_view localeName);

// The locale name that decides the ANSI code page: the first non-empty of
// LC_ALL, LC_CTYPE and LANG, or "C".
std::string UserLocaleName();

// UTF-16 <-> UTF-8 for file names and the command line; the same rules as
// TEncoding::UTF8(), but in plain strings.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
