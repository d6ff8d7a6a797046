/*
 * A buffered byte stream over a file descriptor opened through the PosixFiles helpers. One buffer
 * serves reads or writes, and FWriting says which. Changing direction either writes the pending
 * bytes (Flush) or forgets the unread ones and seeks the descriptor back (DropReadBuffer). Either
 * way the descriptor's offset again equals the logical position FBufferStart + FBufferPos.
 * Transfers of at least BufferSize bytes bypass the buffer. Every system failure becomes a
 * TSystemError naming the UTF-8 file name.
 */
#include "platform/FileStream.h"

#include "platform/Exception.h"
#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zweifisch {

namespace {

// The final return only covers a value outside the four listed modes.
TOpenAccess AccessFor(TFileMode mode) {
    switch (mode) {
    case TFileMode::fmOpenRead:
        return TOpenAccess::oaRead;
    case TFileMode::fmOpenWrite:
        return TOpenAccess::oaWrite;
    case TFileMode::fmOpenReadWrite:
        return TOpenAccess::oaReadWrite;
    case TFileMode::fmCreate:
        return TOpenAccess::oaCreate;
    }
    return TOpenAccess::oaRead;
}

} // namespace

// Converting once here means FFileName, used in every error message, is always UTF-8.
TFileStream::TFileStream(const std::u16string& fileName, TFileMode mode)
    : TFileStream(ToUtf8(fileName), mode) {}

TFileStream::TFileStream(const std::string& utf8FileName, TFileMode mode)
    : FFileName(utf8FileName), FBuffer(std::make_unique<std::uint8_t[]>(BufferSize)) {
    FHandle = OpenDescriptor(FFileName, AccessFor(mode));
    const char* action = mode == TFileMode::fmCreate ? "Cannot create file" : "Cannot open file";
    const TFileAction failure =
        mode == TFileMode::fmCreate ? TFileAction::faCreate : TFileAction::faOpen;
    // Fail reads LastSystemReason, so it must follow the failing call directly.
    if (FHandle < 0) {
        Fail(failure, action);
    }
    const TFileStatus status = StatDescriptor(FHandle);
    // A directory can open successfully, so the stat rejects it with EISDIR, and a stat failure
    // reports its own reason. The descriptor is closed and FHandle reset here because a throwing
    // constructor never runs the destructor.
    if (!status.Exists() || status.IsDirectory) {
        const TSystemReason reason = status.IsDirectory ? TSystemReason(EISDIR) : status.Error;
        CloseDescriptor(FHandle);
        FHandle = -1;
        throw TSystemError(failure, FFileName, reason, action);
    }
}

TFileStream::~TFileStream() {
    try {
        Flush();
    } catch (const Exception&) {
        // Nobody to tell here; callers that care call Flush themselves.
    }
    // The whole buffer is zeroed, not just FBufferLen bytes, since earlier fills may have left
    // file data anywhere in it.
    SecureZero(FBuffer.get(), static_cast<std::size_t>(BufferSize));
    CloseDescriptor(FHandle);
}

void TFileStream::Fail(TFileAction action, const char* what) const {
    throw TSystemError(action, FFileName, LastSystemReason(), what);
}

// A false result from WriteFully becomes a write error naming the file.
void TFileStream::WriteAll(const std::uint8_t* data, std::int64_t count) {
    if (!WriteFully(FHandle, data, static_cast<std::size_t>(count))) {
        Fail(TFileAction::faWrite, "Cannot write to file");
    }
}

void TFileStream::Flush() {
    // Only pending writes exist to flush; unread bytes in read mode are left to DropReadBuffer.
    if (FWriting && FBufferLen > 0) {
        // Forget the bytes before writing them, so a failure does not make the
        // destructor try the same write again.
        const std::int64_t pending = FBufferLen;
        FBufferStart += pending;
        FBufferLen = 0;
        FBufferPos = 0;
        WriteAll(FBuffer.get(), pending);
    }
}

void TFileStream::Sync() {
    Flush();
    if (!SyncDescriptor(FHandle)) {
        Fail(TFileAction::faWrite, "Cannot write to file");
    }
}

// While reading, the descriptor is ahead of the logical position by the unread bytes. Example:
// start 0, length 65536, position 100 gives FBufferStart 100 and a seek to 100.
void TFileStream::DropReadBuffer() {
    if (!FWriting && FBufferLen > 0) {
        FBufferStart += FBufferPos;
        FBufferLen = 0;
        FBufferPos = 0;
        if (!SeekDescriptor(FHandle, FBufferStart)) {
            Fail(TFileAction::faRead, "Cannot seek in file");
        }
    }
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // After Flush the descriptor sits at FBufferStart, so buffered reading can start from there.
    if (FWriting) {
        Flush();
        FWriting = false;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        if (FBufferPos < FBufferLen) {
            const std::int64_t n = std::min(count - done, FBufferLen - FBufferPos);
            std::memcpy(out + done, FBuffer.get() + FBufferPos, static_cast<std::size_t>(n));
            FBufferPos += n;
            done += n;
            continue;
        }
        // The buffer is used up, so its start moves past it and it becomes empty before the next
        // fill.
        FBufferStart += FBufferLen;
        FBufferLen = 0;
        FBufferPos = 0;
        // If at least BufferSize bytes are still wanted, the read goes straight into the caller's
        // memory. Example: 200000 bytes read in direct calls, and a short read just loops again.
        const bool direct = count - done >= BufferSize;
        std::uint8_t* target = direct ? out + done : FBuffer.get();
        const std::int64_t want = direct ? count - done : BufferSize;
        const std::int64_t got = ReadSome(FHandle, target, static_cast<std::size_t>(want));
        if (got < 0) {
            Fail(TFileAction::faRead, "Cannot read from file");
        }
        // End of file: the caller gets a short count.
        if (got == 0) {
            break;
        }
        if (direct) {
            FBufferStart += got;
            done += got;
        } else {
            FBufferLen = got;
        }
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    if (!FWriting) {
        // Discarding the unread bytes puts the descriptor at the logical position, where the
        // buffered writes must land.
        DropReadBuffer();
        FWriting = true;
    }
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    // Example: 60000 buffered plus 10000 is over 65536, so flush, then copy the 10000 into the now
    // empty buffer. With 100000 bytes, flush and write them directly.
    if (FBufferLen + count > BufferSize) {
        Flush();
        if (count >= BufferSize) {
            WriteAll(in, count);
            FBufferStart += count;
            return count;
        }
    }
    std::memcpy(FBuffer.get() + FBufferLen, in, static_cast<std::size_t>(count));
    FBufferLen += count;
    // Keeps the write-mode rule that the position is FBufferStart + FBufferLen.
    FBufferPos = FBufferLen;
    return count;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t current = FBufferStart + FBufferPos;
    // A position query neither flushes nor touches the descriptor.
    if (origin == TSeekOrigin::soCurrent && offset == 0) {
        return current;
    }
    std::int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent) {
        target = current + offset;
    } else if (origin == TSeekOrigin::soEnd) {
        // Size flushes first, so bytes still buffered count toward the end.
        target = Size() + offset;
    }
    if (target < 0) {
        throw Exception("Cannot seek in file \"" + FFileName + "\". Position before the start");
    }
    // A seek inside the bytes already read needs no system call.
    if (!FWriting && target >= FBufferStart && target <= FBufferStart + FBufferLen) {
        FBufferPos = target - FBufferStart;
        return target;
    }
    // Pending writes must land at the old position before the descriptor moves.
    Flush();
    FBufferStart = target;
    FBufferLen = 0;
    FBufferPos = 0;
    if (!SeekDescriptor(FHandle, target)) {
        Fail(TFileAction::faRead, "Cannot seek in file");
    }
    return target;
}

std::int64_t TFileStream::Size() {
    // Without the flush, bytes still in the buffer would be missing from the size.
    Flush();
    const TFileStatus status = StatDescriptor(FHandle);
    if (!status.Exists()) {
        throw TSystemError(TFileAction::faRead, FFileName, status.Error,
                           "Cannot read the size of file");
    }
    return status.Size;
}

void TFileStream::SetSize(std::int64_t newSize) {
    // The position is taken before the buffer is emptied, and afterwards clamped to the new size.
    // Example: position 1000 and new size 500 leave the position at 500.
    const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
    Flush();
    DropReadBuffer();
    if (!ResizeDescriptor(FHandle, newSize)) {
        Fail(TFileAction::faWrite, "Cannot change the size of file");
    }
    Seek(std::min(position, newSize), TSeekOrigin::soBeginning);
}

} // namespace zweifisch
