#pragma once

#include <cstdint>

namespace zweifisch {

// The Windows ANSI code pages as Windows converts them, "best fit" included.
// The definitions are generated at build time from Microsoft's descriptions
// in data/windows-bestfit/ by tools/bestfit.
namespace bestfit {

// A table entry that maps nothing.
constexpr std::uint16_t Unmapped = 0xFFFF;

// The trail bytes that follow one lead byte: DoubleBytes[Offset + trail -
// FirstTrail] for FirstTrail <= trail <= LastTrail. A byte that is no lead
// byte has LastTrail < FirstTrail.
struct TLeadByte {
    std::uint8_t FirstTrail;
    std::uint8_t LastTrail;
    std::uint32_t Offset;
};

struct TCodePageTables {
    int CodePage;
    bool DoubleByte;
    // Written for a character without an entry, and read for bytes without one.
    std::uint8_t DefaultByte;
    char16_t DefaultUnicode;
    // UTF-16 to bytes: the bytes of code unit u are
    // WidePages[256 * WideIndex[u >> 8] + (u & 0xFF)], the lead byte in the
    // high half (0 for a single byte). Page 0 maps nothing.
    const std::uint16_t* WideIndex;
    const std::uint16_t* WidePages;
    // Bytes to UTF-16: SingleBytes has 256 entries; LeadBytes too, or is
    // null for a single-byte code page.
    const char16_t* SingleBytes;
    const TLeadByte* LeadBytes;
    const char16_t* DoubleBytes;
};

// The tables of a code page, or null when there are none.
const TCodePageTables* FindCodePageTables(int codePage);

} // namespace bestfit

} // namespace zweifisch
