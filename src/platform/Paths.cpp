#include "platform/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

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
