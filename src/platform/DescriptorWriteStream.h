#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zweifisch {

// A write-only byte stream over an open file descriptor (standard output, a
// pipe, a temporary file), buffered so that the cipher's 16-byte writes do
// not each cost a system call. It cannot seek; its position and size are the
// bytes written so far. Write errors are raised as TSystemError naming Name.
//
// Where direct writes are allowed, a large write whose memory lies on the
// same page boundaries as its place in the file goes past the system's cache,
// straight from the caller's memory; its first and last partial pages take the
// ordinary way.
class TDescriptorWriteStream : public TStream {
public:
    static constexpr std::int64_t BufferSize = 256 * 1024;

    TDescriptorWriteStream(int descriptor, std::string name);
    ~TDescriptorWriteStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return FWritten; }
    int Descriptor() const override { return FDescriptor; }

    // Writes what is buffered; raises on failure.
    void Flush();
    // For a descriptor whose open file nobody else shares (the program's own
    // temporary output): from here on, large page-aligned writes go past the
    // cache where the file allows it, so that output written once neither
    // crowds the cache nor waits in it for the disk.
    void AllowDirectWrites();

private:
    void WriteAll(const std::uint8_t* data, std::int64_t count);
    // The direct part of a write: true when it took the pages in the middle
    // of data (the rest buffered); false when the write is not for it.
    bool WriteAligned(const std::uint8_t* data, std::int64_t count);

    int FDescriptor;
    std::string FName;
    std::unique_ptr<std::uint8_t[]> FBuffer;
    std::int64_t FFill = 0;
    std::int64_t FWritten = 0;
    // While direct writes are allowed: the file position of the buffer's
    // first byte.
    bool FDirect = false;
    std::int64_t FFilePosition = 0;
};

} // namespace zweifisch
