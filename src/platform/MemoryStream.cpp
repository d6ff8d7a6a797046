/*
 * A growable stream in one operator-new block of FCapacity bytes, of which FSize hold content. The
 * position may run past the size. Reserve moves to a larger block and wipes the old one, and
 * Release wipes the whole capacity before freeing it. Write extends the size and zero-fills any
 * gap after a far Seek; Seek itself only moves the position.
 */
#include "platform/MemoryStream.h"

#include "platform/Exception.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace zweifisch {

TMemoryStream::TMemoryStream(TMemoryStream&& other) noexcept
    : FMemory(std::exchange(other.FMemory, nullptr)), FCapacity(std::exchange(other.FCapacity, 0)),
      FSize(std::exchange(other.FSize, 0)), FPosition(std::exchange(other.FPosition, 0)) {}

TMemoryStream& TMemoryStream::operator=(TMemoryStream&& other) noexcept {
    if (this != &other) {
        // The stream's own block is wiped and freed before it takes the other's.
        Release();
        FMemory = std::exchange(other.FMemory, nullptr);
        FCapacity = std::exchange(other.FCapacity, 0);
        FSize = std::exchange(other.FSize, 0);
        FPosition = std::exchange(other.FPosition, 0);
    }
    return *this;
}

TMemoryStream::~TMemoryStream() {
    Release();
}

void TMemoryStream::Release() noexcept {
    // The whole capacity is wiped, not just FSize, since bytes past the size survive a shrink or
    // Clear.
    SecureZero(FMemory, FCapacity);
    ::operator delete(FMemory);
    FMemory = nullptr;
    FCapacity = 0;
    FSize = 0;
    FPosition = 0;
}

// Only the first FSize bytes are meaningful, so only they are copied; the rest of the new block
// stays uninitialised until written.
void TMemoryStream::Reserve(std::size_t capacity) {
    if (capacity <= FCapacity) {
        return;
    }
    auto* block = static_cast<std::uint8_t*>(::operator new(capacity));
    if (FSize > 0) {
        std::memcpy(block, FMemory, static_cast<std::size_t>(FSize));
    }
    SecureZero(FMemory, FCapacity);
    ::operator delete(FMemory);
    FMemory = block;
    FCapacity = capacity;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
    if (newSize < 0) {
        throw Exception("TMemoryStream.SetSize - negative size");
    }
    const auto wanted = static_cast<std::size_t>(newSize);
    // On a shrink the Reserve call returns at once and the block is kept.
    Reserve(wanted);
    if (newSize > FSize) {
        // not-a-wipe: the grown part reads as zeros
        std::memset(FMemory + FSize, 0, static_cast<std::size_t>(newSize - FSize));
    }
    FSize = newSize;
    // Example: position 80 with new size 50 becomes 50.
    FPosition = std::min(FPosition, FSize);
}

// The content bytes stay in the block; Wipe zeroes them.
void TMemoryStream::Clear() noexcept {
    FSize = 0;
    FPosition = 0;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    // A position past the end, left by Seek, reads nothing.
    if (count <= 0 || FPosition >= FSize) {
        return 0;
    }
    const std::int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // Example: size 10, position 20, count 5 zeroes bytes 10 to 19 and ends at size 25.
    const std::int64_t end = FPosition + count;
    if (end > FSize) {
        // Example: capacity 0 with end 10 reserves 64; capacity 64 with end 70 reserves 128.
        if (static_cast<std::size_t>(end) > FCapacity) {
            // Grow geometrically so that a run of small writes stays linear.
            Reserve(
                std::max(static_cast<std::size_t>(end), std::max<std::size_t>(64, FCapacity * 2)));
        }
        if (FPosition > FSize) {
            // not-a-wipe: the gap before the write reads as zeros
            std::memset(FMemory + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
        }
        FSize = end;
    }
    std::memmove(FMemory + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        break;
    case TSeekOrigin::soCurrent:
        base = FPosition;
        break;
    case TSeekOrigin::soEnd:
        base = FSize;
        break;
    }
    const std::int64_t target = base + offset;
    // Positions past the size are allowed; only a negative one is refused.
    if (target < 0) {
        throw Exception("TMemoryStream.Seek - position before the start");
    }
    FPosition = target;
    return FPosition;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    // Reading starts at the source's beginning whatever its position was, and the stream's own
    // position is reset to 0 for the caller.
    source.SetPosition(0);
    const std::int64_t size = source.Size();
    SetSize(size);
    FPosition = 0;
    if (size > 0) {
        source.ReadBuffer(FMemory, size);
    }
}

void TMemoryStream::SaveToStream(TStream& destination) const {
    // This stream's position is neither used nor changed.
    destination.WriteBuffer(FMemory, FSize);
}

void Wipe(TMemoryStream& stream) noexcept {
    // Only the content up to the size is zeroed before emptying; an empty stream is left as it is.
    if (stream.Size() > 0) {
        SecureZero(stream.Memory(), static_cast<std::size_t>(stream.Size()));
        stream.Clear();
    }
}

} // namespace zweifisch
