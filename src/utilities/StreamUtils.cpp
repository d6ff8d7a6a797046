/*
 * Low-level helpers that work directly on a memory stream's block: wiping, random filling,
 * copying, comparing, XOR over the common length, and conversion to and from byte arrays. Negative
 * sizes are clamped to zero before they become byte counts.
 */
#include "utilities/StreamUtils.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"
#include "utilities/RandomStream.h"

#include <algorithm>
#include <cstring>

namespace zweifisch {

namespace {

std::size_t Bytes(std::int64_t count) {
    return static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
}

// Word-wise XOR of n bytes; memcpy keeps the word accesses free of alignment
// and aliasing trouble and compiles to plain loads and stores.
void XorInto(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    // Example for 10 bytes: two 4-byte words, then 2 single bytes. out may be the same as a, as
    // XOR_Streams2 uses it; each word is read before it is written.
    for (; i + 4 <= n; i += 4) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        x ^= y;
        std::memcpy(out + i, &x, 4);
    }
    for (; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    }
}

} // namespace

void ZeroFillStream(TMemoryStream& stream) {
    // Uses SecureZero so the store is kept even if the stream is freed right after.
    SecureZero(stream.Memory(), Bytes(stream.Size()));
}

void RandomFillStream(TMemoryStream* stream) {
    if (stream == nullptr || stream->Size() == 0) {
        return;
    }
    // The bytes come from the predictable linear sequence, so this suits padding and nonces, not
    // keys.
    TRandomStream::Instance().Read(stream->Memory(), stream->Size());
}

std::unique_ptr<TMemoryStream> CloneMemoryStream(const TMemoryStream* source) {
    auto clone = std::make_unique<TMemoryStream>();
    if (source != nullptr && source->Size() > 0) {
        CopyMemoryStream(*source, *clone);
        // The position is copied only for a non-empty source; otherwise the clone keeps its fresh
        // position.
        clone->SetPosition(source->Position());
    }
    return clone;
}

void CopyMemoryStream(const TMemoryStream& source, TMemoryStream& destination) {
    // Copying a stream onto itself would make memcpy's source and destination overlap, so it
    // returns first.
    if (&source == &destination) {
        return;
    }
    destination.SetSize(source.Size());
    if (source.Size() > 0) {
        std::memcpy(destination.Memory(), source.Memory(), Bytes(source.Size()));
    }
}

bool CompareMemoryStreams(const TMemoryStream& first, const TMemoryStream& second) {
    return first.Size() == second.Size() &&
           (first.Size() == 0 ||
            std::memcmp(first.Memory(), second.Memory(), Bytes(first.Size())) == 0);
}

void XOR_Streams2(TMemoryStream* destination, const TMemoryStream* source) {
    if (destination == nullptr || source == nullptr) {
        return;
    }
    const std::int64_t n = std::min(destination->Size(), source->Size());
    if (n < 1) {
        return;
    }
    // Works in place: the destination is both the first input and the output.
    XorInto(destination->Memory(), destination->Memory(), source->Memory(), Bytes(n));
}

void XOR_Streams3(TMemoryStream* destination, const TMemoryStream* first,
                  const TMemoryStream* second) {
    if (destination == nullptr || first == nullptr || second == nullptr) {
        return;
    }
    const std::int64_t n = std::min({destination->Size(), first->Size(), second->Size()});
    if (n < 1) {
        return;
    }
    XorInto(destination->Memory(), first->Memory(), second->Memory(), Bytes(n));
}

TBytes Stream_to_Bytes(TMemoryStream& stream) {
    // The array is value-initialised, so when the read starts past position 0, the bytes it cannot
    // fill stay zero.
    TBytes bytes(Bytes(stream.Size()));
    if (!bytes.empty()) {
        stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    return bytes;
}

void AnsiString_to_stream(std::span<const std::uint8_t> bytes, TStream& stream) {
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

} // namespace zweifisch
