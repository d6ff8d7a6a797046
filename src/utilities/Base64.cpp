/*
 * Encodes whole streams to Base64 three bytes at a time and decodes four-character groups back
 * into a stream, using a decode table built once at start-up. Scratch buffers holding plain bytes
 * are wiped when they go out of scope.
 */
#include "utilities/Base64.h"

#include "platform/Exception.h"
#include "platform/Wipe.h"

#include <algorithm>

namespace zweifisch {

namespace {

constexpr char StandardAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t PadSymbol = '=';

std::array<std::uint8_t, 256> BuildDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    // Every byte starts as 255 (not in the alphabet); then the 64 symbols overwrite their own
    // slots with their index.
    table.fill(255);
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(StandardAlphabet[i])] = i;
    }
    return table;
}

// Built when the program starts.
const std::array<std::uint8_t, 256> gDecodeTable = BuildDecodeTable();

} // namespace

const std::array<std::uint8_t, 256>& Base64DecodeTable() {
    return gDecodeTable;
}

TBytes Stream_to_Base64(TStream& source, std::span<const std::uint8_t> alphabet) {
    const std::uint8_t* symbols = reinterpret_cast<const std::uint8_t*>(StandardAlphabet);
    if (!alphabet.empty()) {
        if (alphabet.size() < 64) {
            throw Exception("Stream_to_Base64 - alphabet needs 64 characters");
        }
        symbols = alphabet.data();
    }
    // Always encodes from the start, whatever the stream's position was.
    source.SetPosition(0);
    const std::int64_t size = source.Size();
    TBytes out;
    // Exact output length: for example 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    out.reserve(static_cast<std::size_t>((size + 2) / 3 * 4));
    std::uint8_t group[3];
    const TWipeGuard groupGuard(group);
    std::int64_t left = size;
    while (left > 0) {
        const auto n = static_cast<int>(std::min<std::int64_t>(3, left));
        // Clears the unused tail of a short last group, so bytes from the previous group do not
        // leak into its symbols; for 2 input bytes the third symbol takes group[1]'s low nibble
        // and zero bits, and the fourth is "=".
        group[1] = group[2] = 0;
        source.ReadBuffer(group, n);
        left -= n;
        out.push_back(symbols[group[0] >> 2]);
        out.push_back(symbols[((group[0] & 0x03) << 4) | (group[1] >> 4)]);
        out.push_back(n > 1 ? symbols[((group[1] & 0x0F) << 2) | (group[2] >> 6)] : PadSymbol);
        out.push_back(n > 2 ? symbols[group[2] & 0x3F] : PadSymbol);
    }
    return out;
}

void Base64_to_stream(std::span<const std::uint8_t> base64, TStream& destination) {
    const std::size_t groups = base64.size() / 4;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::uint8_t* chars = base64.data() + 4 * g;
        std::uint8_t values[4] = {};
        const TWipeGuard valuesGuard(values);
        int symbols = 0;
        // Stops at the first "=", so "TWE=" counts 3 symbols; values past that stay 0 from the
        // initialiser.
        while (symbols < 4 && chars[symbols] != PadSymbol) {
            values[symbols] = gDecodeTable[chars[symbols]];
            ++symbols;
        }
        std::uint8_t bytes[3] = {
            static_cast<std::uint8_t>((values[0] << 2) | (values[1] >> 4)),
            static_cast<std::uint8_t>((values[1] << 4) | (values[2] >> 2)),
            static_cast<std::uint8_t>((values[2] << 6) | values[3]),
        };
        const TWipeGuard bytesGuard(bytes);
        // Four symbols give three bytes, three give two, two give one.
        const int count = symbols >= 2 ? symbols - 1 : 0;
        destination.WriteBuffer(bytes, count);
    }
}

} // namespace zweifisch
