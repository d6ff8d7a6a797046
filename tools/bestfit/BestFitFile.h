#pragma once

// Reads one of Microsoft's "best fit" descriptions of a Windows code page
// (data/windows-bestfit/bestfitNNN.txt): how Windows turns UTF-16 into the
// code page's bytes (WCTABLE, best-fit replacements included) and the bytes
// back into UTF-16 (MBTABLE, and DBCSRANGE/DBCSTABLE for double-byte code
// pages). The table generator and the tests share this one reader; it needs
// nothing but the standard library, since the generator is built for the
// build host.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bestfit {

// One UTF-16 code unit and its bytes: the lead byte in the high half (0 for a
// single byte), the trail byte or single byte in the low half.
struct TWideEntry {
    std::uint16_t Unicode;
    std::uint16_t Bytes;
};

// A lead and trail byte that together stand for one UTF-16 code unit.
struct TDoubleEntry {
    std::uint8_t Lead;
    std::uint8_t Trail;
    std::uint16_t Unicode;
};

struct TCodePageFile {
    int CodePage = 0;
    bool DoubleByte = false;
    // Written for a code unit without an entry, and read for bytes without one.
    std::uint8_t DefaultByte = '?';
    std::uint16_t DefaultUnicode = '?';
    std::vector<std::pair<std::uint8_t, std::uint16_t>> SingleBytes;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> LeadRanges;
    std::vector<TDoubleEntry> DoubleBytes;
    std::vector<TWideEntry> Wide;
};

namespace detail {

[[noreturn]] inline void Fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// "0x3f" or "0x003F"; nothing else is a number in these files.
inline unsigned long Hex(const std::string& token, const std::string& path, int line) {
    if (token.size() < 3 || token[0] != '0' || (token[1] != 'x' && token[1] != 'X')) {
        Fail(path, line, "hexadecimal number expected: " + token);
    }
    std::size_t used = 0;
    const unsigned long value = std::stoul(token.substr(2), &used, 16);
    if (used != token.size() - 2 || value > 0xFFFF) {
        Fail(path, line, "bad number: " + token);
    }
    return value;
}

inline int Decimal(const std::string& token, const std::string& path, int line) {
    std::size_t used = 0;
    const int value = std::stoi(token, &used, 10);
    if (used != token.size() || value < 0) {
        Fail(path, line, "bad count: " + token);
    }
    return value;
}

} // namespace detail

// Throws std::runtime_error, naming file and line, when the file cannot be
// read or does not hold what its own counts announce.
inline TCodePageFile ReadCodePageFile(const std::string& path) {
    using detail::Decimal;
    using detail::Fail;
    using detail::Hex;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    TCodePageFile file;
    enum class TSection { None, Single, Ranges, Wide, Done } section = TSection::None;
    int expected = 0;      // records still due in the current table
    int tablesInRange = 0; // DBCSTABLEs still due in the current lead byte range
    unsigned nextLead = 0; // lead byte of the next DBCSTABLE
    std::uint8_t lead = 0; // lead byte of the current DBCSTABLE
    int lineNumber = 0;
    std::string line;
    while (section != TSection::Done && std::getline(in, line)) {
        ++lineNumber;
        if (const std::size_t comment = line.find(';'); comment != std::string::npos) {
            line.resize(comment);
        }
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;) {
            tokens.push_back(token);
        }
        if (tokens.empty()) {
            continue;
        }
        const std::string& tag = tokens[0];
        const auto closeTable = [&] {
            if (expected != 0) {
                Fail(path, lineNumber, std::to_string(expected) + " records missing before " + tag);
            }
        };
        const auto needFields = [&](std::size_t count) {
            if (tokens.size() != count) {
                Fail(path, lineNumber, tag + " expects " + std::to_string(count - 1) + " fields");
            }
        };
        if (tag == "CODEPAGE") {
            needFields(2);
            file.CodePage = Decimal(tokens[1], path, lineNumber);
        } else if (tag == "CPINFO") {
            needFields(4);
            file.DoubleByte = Decimal(tokens[1], path, lineNumber) == 2;
            file.DefaultByte = static_cast<std::uint8_t>(Hex(tokens[2], path, lineNumber));
            file.DefaultUnicode = static_cast<std::uint16_t>(Hex(tokens[3], path, lineNumber));
        } else if (tag == "MBTABLE") {
            needFields(2);
            closeTable();
            section = TSection::Single;
            expected = Decimal(tokens[1], path, lineNumber);
        } else if (tag == "DBCSRANGE") {
            needFields(2);
            closeTable();
            section = TSection::Ranges;
            tablesInRange = 0;
        } else if (tag == "DBCSTABLE" || tag == "DBSCTABLE") {
            needFields(2);
            closeTable();
            if (section != TSection::Ranges || tablesInRange == 0) {
                Fail(path, lineNumber, "DBCSTABLE outside a lead byte range");
            }
            lead = static_cast<std::uint8_t>(nextLead++);
            --tablesInRange;
            expected = Decimal(tokens[1], path, lineNumber);
        } else if (tag == "WCTABLE") {
            needFields(2);
            closeTable();
            if (tablesInRange != 0) {
                Fail(path, lineNumber, "lead byte range without all its tables");
            }
            section = TSection::Wide;
            expected = Decimal(tokens[1], path, lineNumber);
        } else if (tag == "ENDCODEPAGE") {
            closeTable();
            section = TSection::Done;
        } else {
            needFields(2);
            const unsigned long first = Hex(tokens[0], path, lineNumber);
            const unsigned long second = Hex(tokens[1], path, lineNumber);
            if (section == TSection::Ranges && expected == 0 && tablesInRange == 0) {
                if (first > second || second > 0xFF) {
                    Fail(path, lineNumber, "bad lead byte range");
                }
                file.LeadRanges.emplace_back(first, second);
                nextLead = first;
                tablesInRange = static_cast<int>(second - first + 1);
                continue;
            }
            if (expected == 0) {
                Fail(path, lineNumber, "record beyond the announced count");
            }
            --expected;
            if (section == TSection::Single && first <= 0xFF) {
                file.SingleBytes.emplace_back(first, second);
            } else if (section == TSection::Ranges && first <= 0xFF) {
                file.DoubleBytes.push_back(
                    {lead, static_cast<std::uint8_t>(first), static_cast<std::uint16_t>(second)});
            } else if (section == TSection::Wide) {
                file.Wide.push_back(
                    {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)});
            } else {
                Fail(path, lineNumber, "record outside a table");
            }
        }
    }
    if (section != TSection::Done || file.CodePage == 0 || file.Wide.empty()) {
        Fail(path, lineNumber, "incomplete code page description");
    }
    return file;
}

} // namespace bestfit
