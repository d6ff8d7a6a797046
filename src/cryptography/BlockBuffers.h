#pragma once

#include "platform/MemoryStream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <cstring>

// Small helpers on the block-sized memory streams of the chaining code.
// TODO(blocks): switch to the shared stream utilities once they land.

// Zeroes the content; the size stays.
inline void ZeroStream(TMemoryStream& stream) {
    SecureZero(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

// Zeroes the content, then empties the stream.
inline void BurnStream(TMemoryStream& stream) {
    ZeroStream(stream);
    stream.SetSize(0);
}

// Makes target the same size as source with the same bytes; positions stay.
inline void CopyStream(const TMemoryStream& source, TMemoryStream& target) {
    target.SetSize(source.Size());
    if (source.Size() > 0)
        std::memcpy(target.Memory(), source.Memory(), static_cast<std::size_t>(source.Size()));
}

// target ^= source over the shorter of the two.
inline void XorInto(TMemoryStream& target, const TMemoryStream& source) {
    const auto n = static_cast<std::size_t>(std::min(target.Size(), source.Size()));
    std::uint8_t* t = target.Memory();
    const std::uint8_t* s = source.Memory();
    for (std::size_t i = 0; i < n; ++i)
        t[i] ^= s[i];
}
