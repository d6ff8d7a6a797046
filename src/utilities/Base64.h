#pragma once

#include "platform/Bytes.h"
#include "platform/Stream.h"

#include <array>
#include <cstdint>
#include <span>

namespace zweifisch {

// Base64 of RFC 4648: the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "="
// as the pad character.

// 255 for a byte outside the standard alphabet, else its index. Built once.
const std::array<std::uint8_t, 256>& Base64DecodeTable();

// Encodes the whole source from its start: 4 * ceil(size / 3) characters.
// alphabet, when not empty, holds the 64 characters to use instead of the standard ones.
TBytes Stream_to_Base64(TStream& source, std::span<const std::uint8_t> alphabet = {});

// Decodes groups of four characters into destination at its position; a
// trailing incomplete group is not read, and "=" ends its group. Characters
// outside the alphabet take part with their table value 255, masked to the
// group's bit arithmetic; the codec never decodes such input.
void Base64_to_stream(std::span<const std::uint8_t> base64, TStream& destination);

} // namespace zweifisch
