#include "platform/DescriptorWriteStream.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "platform/SystemError.h"
#include "platform/Wipe.h"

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

void TDescriptorWriteStream::WriteAll(const std::uint8_t* data, std::int64_t count) {
    if (!WriteFully(FDescriptor, data, static_cast<std::size_t>(count))) {
        throw TSystemError(TFileAction::faWrite, FName, LastSystemReason());
    }
}

} // namespace zweifisch
