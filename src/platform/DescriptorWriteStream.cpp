#include "platform/DescriptorWriteStream.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "platform/SystemError.h"
#include "platform/Wipe.h"

#include <cstdint>
#include <cstring>

namespace zweifisch {

TDescriptorWriteStream::TDescriptorWriteStream(int descriptor, std::string name)
    : FDescriptor(descriptor), FName(std::move(name)),
      FBuffer(std::make_unique<std::uint8_t[]>(BufferSize)) {}

TDescriptorWriteStream::~TDescriptorWriteStream() {
    // Unflushed bytes here mean the run failed: they are dropped, not written.
    SecureZero(FBuffer.get(), BufferSize);
}

std::int64_t TDescriptorWriteStream::Read(void* /*buffer*/, std::int64_t /*count*/) {
    throw Exception("Cannot read from " + FName);
}

std::int64_t TDescriptorWriteStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    const auto* data = static_cast<const std::uint8_t*>(buffer);
    if (FDirect && WriteAligned(data, count)) {
        FWritten += count;
        return count;
    }
    if (FFill + count > BufferSize) {
        Flush();
    }
    if (count >= BufferSize) {
        WriteAll(data, count);
    } else {
        std::memcpy(FBuffer.get() + FFill, data, static_cast<std::size_t>(count));
        FFill += count;
    }
    FWritten += count;
    return count;
}

std::int64_t TDescriptorWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    if (offset == 0 && origin != TSeekOrigin::soBeginning) {
        return FWritten;
    }
    if (origin == TSeekOrigin::soBeginning && offset == FWritten) {
        return FWritten;
    }
    throw Exception("Cannot seek in " + FName);
}

void TDescriptorWriteStream::Flush() {
    if (FFill > 0) {
        std::int64_t fill = FFill;
        FFill = 0;
        WriteAll(FBuffer.get(), fill);
    }
}

void TDescriptorWriteStream::AllowDirectWrites() {
    Flush();
    FFilePosition = DescriptorPosition(FDescriptor);
    FDirect = FFilePosition >= 0 && DirectWritesSuitable(FDescriptor);
}

bool TDescriptorWriteStream::WriteAligned(const std::uint8_t* data, std::int64_t count) {
    // Smaller writes are not worth a trip to the disk of their own (measured:
    // in quarter mebibytes, a 256 MiB decryption was no faster than through
    // the cache).
    constexpr std::int64_t Smallest = std::int64_t{512} << 10;
    const auto alignment = static_cast<std::int64_t>(DirectWriteAlignment);
    // The bytes up to the next page boundary in the file join the buffer.
    const std::int64_t head = (alignment - (FFilePosition + FFill) % alignment) % alignment;
    if (count - head < Smallest ||
        (reinterpret_cast<std::uintptr_t>(data) + head) % DirectWriteAlignment != 0) {
        return false;
    }
    const std::int64_t pages = (count - head) / alignment * alignment;
    if (FFill + head > BufferSize) {
        Flush();
    }
    std::memcpy(FBuffer.get() + FFill, data, static_cast<std::size_t>(head));
    FFill += head;
    Flush();
    const auto direct = static_cast<std::int64_t>(
        WriteDirect(FDescriptor, data + head, static_cast<std::size_t>(pages)));
    // A refusal is for good: the file system does not take direct writes
    // after all; any other fault shows again in the ordinary write.
    FDirect = direct != 0;
    FFilePosition += direct;
    WriteAll(data + head + direct, pages - direct);
    FFill = count - head - pages;
    std::memcpy(FBuffer.get(), data + head + pages, static_cast<std::size_t>(FFill));
    return true;
}

void TDescriptorWriteStream::WriteAll(const std::uint8_t* data, std::int64_t count) {
    if (!WriteFully(FDescriptor, data, static_cast<std::size_t>(count))) {
        throw TSystemError(TFileAction::faWrite, FName, LastSystemReason());
    }
    FFilePosition += count;
}

} // namespace zweifisch
