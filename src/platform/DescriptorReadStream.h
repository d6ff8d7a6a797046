#pragma once

#include "platform/Bytes.h"
#include "platform/Stream.h"

#include <cstdint>
#include <string>

namespace zweifisch {

// A read-only byte stream over an open file descriptor: a file, standard
// input, a pipe or a device, read front to back. Bytes looked at in advance
// with Peek are handed out again by the following reads, so a check of a
// stream's head costs no seek, which a pipe could not do. Read errors are
// raised as TSystemError naming Name. Owns the descriptor when told so.
class TDescriptorReadStream : public TStream {
public:
    TDescriptorReadStream(int descriptor, std::string name, bool owned);
    ~TDescriptorReadStream() override;

    // Reads up to Count bytes ahead without using them up: the next reads
    // start with them again. Returns the bytes peeked (fewer at the end).
    const TBytes& Peek(std::size_t count);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // Only the current position can be asked for.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    // The file's size for a regular file; -1 for a stream of unknown length.
    std::int64_t Size() override;
    int Descriptor() const override { return FDescriptor; }

private:
    int FDescriptor;
    std::string FName;
    bool FOwned;
    TBytes FPeeked;
    std::size_t FPeekedUsed = 0;
    std::int64_t FPosition = 0;
};

} // namespace zweifisch
