#pragma once

#include "platform/Bytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zweifisch {

class TCodePageEncoding;
namespace bestfit {
struct TCodePageTables;
}

// Texts are UTF-16 (std::u16string). A TEncoding turns them into bytes and back.
//
// Conversions never fail: a character that the target cannot represent, and an
// unpaired surrogate, becomes "?" (one per character; a surrogate pair is one
// character); bytes that are no valid text in the source encoding become
// U+FFFD (UTF-8) or the code page's default character.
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
    // The ANSI code page of the user (SystemAnsiCodePage), chosen once per
    // process; Windows-1252 where that one is not supported.
    static const TCodePageEncoding& ANSI();
    // A Windows ANSI code page: 874, 932, 936, 949, 950 or 1250 to 1258.
    // Raises Exception for any other number.
    static std::unique_ptr<TCodePageEncoding> ForCodePage(int codePage);

protected:
    TEncoding() = default;
};

// A Windows ANSI code page, converted exactly as Windows converts it without
// flags: a character that the code page lacks becomes a similar one where
// Microsoft's "best fit" tables name one ("ł" -> "l", fullwidth "A" -> "A",
// "∞" -> "8"), and "?" only where they name none. Bytes without a
// character become the code page's default character ("?", or U+30FB for 932).
class TCodePageEncoding final : public TEncoding {
public:
    explicit TCodePageEncoding(int codePage);

    TBytes GetBytes(std::u16string_view text) const override;
    std::u16string GetString(std::span<const std::uint8_t> bytes) const override;
    std::string Name() const override;

    int CodePage() const;
    // The name users know the code page by: "Windows-1252".
    std::string DisplayName() const;
    // True when the text holds a character that this code page cannot
    // represent even by best fit, so that GetBytes writes "?" for it.
    bool LosesCharacters(std::u16string_view text) const;

private:
    const bestfit::TCodePageTables* FTables;
};

// The Windows ANSI code page for a POSIX locale name such as "de_DE.UTF-8",
// "pl_PL", "sr_RS@latin" or "C": 1252 for German, English and every language
// without a code page of its own.
int AnsiCodePageForLocale(std::string_view localeName);

// The locale name that decides the ANSI code page: the first non-empty of
// LC_ALL, LC_CTYPE and LANG, or "C".
std::string UserLocaleName();

// The number of the ANSI code page this system uses for the user: Windows'
// own (GetACP) on Windows, elsewhere the one that the user's locale chooses.
// It may be one that TEncoding::ANSI() does not support (65001, say).
int SystemAnsiCodePage();

// True where the ANSI code page follows the locale (UserLocaleName), false on
// Windows, where it is a setting of the system.
bool AnsiCodePageFollowsLocale();

// UTF-16 <-> UTF-8 for file names and the command line; the same rules as
// TEncoding::UTF8(), but in plain strings.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

} // namespace zweifisch
