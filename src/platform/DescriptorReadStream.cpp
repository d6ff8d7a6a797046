/*
 * Reads an open descriptor front to back, with bytes seen ahead through Peek kept in FPeeked.
 * FPeekedUsed marks how many of them Read has already handed out. Read drains FPeeked before it
 * reads the descriptor, and Peek discards the used part before it tops the buffer up. FPosition
 * counts only bytes handed out by Read, so peeking alone never moves it. Seek can only report that
 * position.
 */
#include "platform/DescriptorReadStream.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cstring>

namespace zweifisch {

TDescriptorReadStream::TDescriptorReadStream(int descriptor, std::string name, bool owned)
    : FDescriptor(descriptor), FName(std::move(name)), FOwned(owned) {}

// A descriptor passed in with owned false is left open for its owner.
TDescriptorReadStream::~TDescriptorReadStream() {
    if (FOwned) {
        CloseDescriptor(FDescriptor);
    }
}

const TBytes& TDescriptorReadStream::Peek(std::size_t count) {
    // Discards the bytes already read, so FPeeked begins at the next unread byte. For example,
    // Peek(4) followed by Read(3) leaves one byte, and the next Peek(4) reads three more.
    if (FPeekedUsed > 0) {
        FPeeked.erase(FPeeked.begin(), FPeeked.begin() + static_cast<std::ptrdiff_t>(FPeekedUsed));
        FPeekedUsed = 0;
    }
    const std::size_t have = FPeeked.size();
    if (have < count) {
        FPeeked.resize(count);
        const std::int64_t read = ReadFully(FDescriptor, FPeeked.data() + have, count - have);
        if (read < 0) {
            // Drops the unfilled space added by resize, so FPeeked keeps only the bytes actually
            // read.
            FPeeked.resize(have);
            throw TSystemError(TFileAction::faRead, FName, LastSystemReason());
        }
        FPeeked.resize(have + static_cast<std::size_t>(read));
    }
    // The reference stays valid only until the next Peek changes FPeeked.
    return FPeeked;
}

std::int64_t TDescriptorReadStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    if (FPeekedUsed < FPeeked.size()) {
        const auto fromPeeked =
            std::min<std::size_t>(FPeeked.size() - FPeekedUsed, static_cast<std::size_t>(count));
        std::memcpy(out, FPeeked.data() + FPeekedUsed, fromPeeked);
        FPeekedUsed += fromPeeked;
        done = static_cast<std::int64_t>(fromPeeked);
    }
    // Short reads are retried until Count is reached, and a return of 0 marks the end of the
    // input.
    while (done < count) {
        const std::int64_t read =
            ReadSome(FDescriptor, out + done, static_cast<std::size_t>(count - done));
        if (read < 0) {
            throw TSystemError(TFileAction::faRead, FName, LastSystemReason());
        }
        if (read == 0) {
            break;
        }
        done += read;
    }
    FPosition += done;
    return done;
}

std::int64_t TDescriptorReadStream::Write(const void* /*buffer*/, std::int64_t /*count*/) {
    throw Exception("Cannot write to " + FName);
}

std::int64_t TDescriptorReadStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    // Only the (0, soCurrent) query for the current position is answered; any real move throws.
    if (offset == 0 && origin == TSeekOrigin::soCurrent) {
        return FPosition;
    }
    throw Exception("Cannot seek in " + FName);
}

std::int64_t TDescriptorReadStream::Size() {
    const TFileStatus status = StatDescriptor(FDescriptor);
    // Stat failure and non-regular files, such as pipes and devices, both give -1.
    return status.Exists() && status.IsRegular ? status.Size : -1;
}

} // namespace zweifisch
