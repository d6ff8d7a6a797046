#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zweifisch {

// Lower-case hexadecimal, two digits a byte.
inline std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

inline std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    return Hex(std::span<const std::uint8_t>(bytes, count));
}

// The bytes of a text of hexadecimal digit pairs, either case.
inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hex digits: " + hex);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        std::size_t used = 0;
        const unsigned long value = std::stoul(hex.substr(i, 2), &used, 16);
        if (used != 2) {
            throw std::invalid_argument("not a hex digit pair in: " + hex);
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The bytes of a text as they are.
inline std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace zweifisch
