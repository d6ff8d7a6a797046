#pragma once

#include "platform/Stream.h"

#include <cstddef>
#include <cstdint>

namespace zweifisch {

// A byte stream whose whole content lies in one contiguous block that callers
// may address directly through Memory(). The block only grows (SetSize to a
// smaller size keeps it), so a pointer taken from Memory() stays valid until
// the stream grows past its capacity or dies. Whenever the stream lets go of a
// block, on growth or destruction, it zeroes it first: memory streams carry
// keys, chaining values and plaintext.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // Moving hands the block over; the moved-from stream is empty.
    TMemoryStream(TMemoryStream&& other) noexcept;
    TMemoryStream& operator=(TMemoryStream&& other) noexcept;
    ~TMemoryStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return FSize; }
    // Keeps the first min(old, new) bytes; bytes added by growing are zero.
    // The position is pulled back to the new size when it lies beyond.
    void SetSize(std::int64_t newSize) override;

    std::uint8_t* Memory() { return FMemory; }
    const std::uint8_t* Memory() const { return FMemory; }
    std::int64_t Size() const { return FSize; }
    std::int64_t Position() const { return FPosition; }
    using TStream::Position;
    std::int64_t Capacity() const { return static_cast<std::int64_t>(FCapacity); }

    // Size and position 0; the block is kept.
    void Clear() noexcept;
    // Replaces the content with the whole of source (from its start); position 0.
    void LoadFromStream(TStream& source);
    // Writes the whole content to destination at its position.
    void SaveToStream(TStream& destination) const;

private:
    void Reserve(std::size_t capacity);
    void Release() noexcept;

    std::uint8_t* FMemory = nullptr;
    std::size_t FCapacity = 0;
    std::int64_t FSize = 0;
    std::int64_t FPosition = 0;
};

// Zeroes the stream's whole content and then empties it: the one wipe of a
// memory stream, beside Wipe of platform/Wipe.h for strings and buffers.
void Wipe(TMemoryStream& stream) noexcept;

} // namespace zweifisch
