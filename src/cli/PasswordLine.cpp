#include "cli/PasswordLine.h"

#include "cli/CliFailure.h"
#include "platform/Wipe.h"

#include <array>

namespace zweifisch {

namespace {

constexpr char16_t EndOfInputMark = 0x1A; // Ctrl+Z, the console's end of input

} // namespace

void ReadPasswordLine(const TReadUnits& read, std::u16string& line) {
    Wipe(line);
    line.clear();
    // Room for the longest line and its "\r\n", so that the secret is never
    // copied while the string grows.
    line.reserve(MaxPasswordUnits + 2);
    std::array<char16_t, 256> piece{};
    const TWipeGuard pieceGuard(piece);
    bool ended = false;
    while (!ended) {
        const std::size_t count = read(piece.data(), piece.size());
        if (count == 0) {
            break;
        }
        for (std::size_t i = 0; i < count && !ended; ++i) {
            if (piece[i] == u'\n') {
                ended = true;
            } else if (line.size() > MaxPasswordUnits) {
                throw TCliFailure("Passwort zu lang");
            } else {
                line.push_back(piece[i]);
            }
        }
        Wipe(piece);
    }
    if (!line.empty() && line.back() == u'\r' && ended) {
        line.pop_back();
    }
    if (line.size() > MaxPasswordUnits) {
        throw TCliFailure("Passwort zu lang");
    }
    if ((!ended && line.empty()) || line == std::u16string_view(&EndOfInputMark, 1)) {
        throw TCliFailure("kein Passwort eingegeben");
    }
}

} // namespace zweifisch
