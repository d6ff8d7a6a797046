#include "platform/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#ifndef _WIN32
#include <climits>
#include <unistd.h>
#endif

namespace zweifisch {

namespace {

// How long a name may be, in the units the system counts.
#ifdef _WIN32
constexpr std::size_t WindowsComponentMax = 255;
constexpr std::size_t WindowsPathMax = 32767;

// UTF-16 units of UTF-8 text: one for every character, two for those beyond
// the Basic Multilingual Plane (four-byte sequences).
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0U) == 0x80U ? 0 : (byte >= 0xF0U ? 2 : 1);
    }
    return units;
}
#else
constexpr std::size_t PosixComponentMax = 255;

// The longest name the folder of Path holds; 255 where it cannot be asked.
std::size_t ComponentMax(const std::string& utf8Path) {
    // The folder part with its separator names the folder just as well.
    const std::size_t prefix = FolderPrefixLength(utf8Path);
    const std::string folder = prefix == 0 ? std::string(".") : utf8Path.substr(0, prefix);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : PosixComponentMax;
}
#endif

// Windows opens these as devices in any folder, with any extension.
bool IsDeviceName(std::string_view leaf) {
    // The device name is the part before the first dot, blanks before it ignored.
    std::string base(leaf.substr(0, leaf.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    if (std::find(plain.begin(), plain.end(), base) != plain.end()) {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9 (COM0 and LPT0 too, and the superscript
    // digits ¹ ² ³ that Windows also counts).
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)) {
        return false;
    }
    const std::string_view digit = std::string_view(base).substr(3);
    return (digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0])) != 0) ||
           digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

} // namespace

TNameProblem WindowsNameProblem(const std::string& utf8Path) {
    std::size_t start = utf8Path.size();
    while (start > 0 && utf8Path[start - 1] != '/' && utf8Path[start - 1] != '\\') {
        --start;
    }
    if (start == 0 && utf8Path.size() >= 2 && utf8Path[1] == ':') {
        start = 2;
    }
    const std::string_view leaf = std::string_view(utf8Path).substr(start);
    if (leaf.empty() || leaf == "." || leaf == "..") {
        return TNameProblem::npNone;
    }
    if (leaf.back() == '.' || leaf.back() == ' ') {
        return TNameProblem::npTrailingDotOrBlank;
    }
    return IsDeviceName(leaf) ? TNameProblem::npDeviceName : TNameProblem::npNone;
}

TNameProblem NameLengthProblem(const std::string& utf8Path) {
#ifdef _WIN32
    const auto length = [](std::string_view part) { return Utf16Length(part); };
    const std::size_t componentMax = WindowsComponentMax;
    const std::size_t pathMax = WindowsPathMax;
#else
    const auto length = [](std::string_view part) { return part.size(); };
    const std::size_t componentMax = ComponentMax(utf8Path);
    const std::size_t pathMax = PATH_MAX - 1; // the system counts the closing zero
#endif
    std::size_t start = 0;
    for (std::size_t at = 0; at <= utf8Path.size(); ++at) {
        if (at == utf8Path.size() || IsPathSeparator(utf8Path[at])) {
            if (length(std::string_view(utf8Path).substr(start, at - start)) > componentMax) {
                return TNameProblem::npComponentTooLong;
            }
            start = at + 1;
        }
    }
    return length(utf8Path) > pathMax ? TNameProblem::npPathTooLong : TNameProblem::npNone;
}

} // namespace zweifisch
