#pragma once

#include "platform/Paths.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zweifisch {

// The few system calls the program makes on files, each written once: the
// retry when a signal interrupts a call, whole reads and writes, opening,
// seeking and stat with its error kept. A file is an int descriptor on every
// system (on Windows a C runtime descriptor over the file's handle, used
// through the handle). Failures come back as results, with the reason in
// LastSystemReason(), never as exceptions, so that each caller words them
// for its own audience.

// Calls call() again for as long as it fails with EINTR; returns its result.
template <typename Call> auto RetryInterrupted(Call call) {
    for (;;) {
        auto result = call();
        if (!(result < 0 && errno == EINTR)) {
            return result;
        }
    }
}

// One read: the bytes read, 0 at the end, or -1.
std::int64_t ReadSome(int descriptor, void* buffer, std::size_t count) noexcept;
// Reads until count bytes are in or the end is reached: the bytes read, or -1.
std::int64_t ReadFully(int descriptor, void* buffer, std::size_t count) noexcept;
// Writes all count bytes, going on after short writes: true, or false.
bool WriteFully(int descriptor, const void* data, std::size_t count) noexcept;

// How a file is opened. Everything opened here is binary and not inherited
// by child processes; on Windows others may read, write and delete it
// meanwhile.
enum class TOpenAccess {
    oaRead,            // existing file, read only
    oaReadNonBlocking, // the same, but a FIFO does not wait for a writer
    oaWrite,           // existing file, write only, content kept
    oaReadWrite,       // existing file, read and write, content kept
    oaCreate,          // created or truncated; read and write
};
// The descriptor, or -1.
int OpenDescriptor(const std::string& utf8Path, TOpenAccess access) noexcept;
void CloseDescriptor(int descriptor) noexcept;
// Moves the file position to Offset from the start: true, or false.
bool SeekDescriptor(int descriptor, std::int64_t offset) noexcept;
// The file position, or -1 (also for a pipe).
std::int64_t DescriptorPosition(int descriptor) noexcept;
// Cuts or extends the file to Size bytes; the position is undefined then.
bool ResizeDescriptor(int descriptor, std::int64_t size) noexcept;
// Puts the file's data on the disk: true, or false.
bool SyncDescriptor(int descriptor) noexcept;
// Asks the system to start writing Length bytes at Offset to the disk without
// waiting for them. Only a hint; nothing where the system has no such call.
void StartWriteBack(int descriptor, std::int64_t offset, std::int64_t length) noexcept;
// Waits until Length bytes at Offset are on the disk and lets the system drop
// its cached copy of them, so that a long stream of output reuses a little
// cache instead of filling it. Only a hint; nothing where the system has no
// such calls.
void DropWrittenRange(int descriptor, std::int64_t offset, std::int64_t length) noexcept;

// Direct writes go past the system's cache to the disk: for output that is
// written once and not read back soon, they save the cache's bookkeeping and
// the later write-back (measured on a 256 MiB decryption: a fifth less system
// time, 3 to 11 % less wall time). Memory, file position and length must be
// multiples of DirectWriteAlignment.
inline constexpr std::size_t DirectWriteAlignment = 4096;
// Whether direct writes are worth trying on the file: a regular file on a
// local disk file system known to take them. Files on network, FUSE or memory
// file systems, pipes and terminals are written the ordinary way.
bool DirectWritesSuitable(int descriptor) noexcept;
// Writes up to count bytes at the file position past the cache: the bytes
// written, or 0 where the system or the file system refuses (or the write
// fails). The descriptor is left as it was, so that the caller can write the
// rest the ordinary way, which also reports any error. Only for a descriptor
// whose open file is not shared with another process.
std::size_t WriteDirect(int descriptor, const void* data, std::size_t count) noexcept;

// What a name in the file system leads to, symbolic links followed.
enum class TEntryKind { ekMissing, ekRegular, ekDirectory, ekOther };

// What stat tells of an entry: the one question the program asks about a
// file's kind, size, identity, permissions and owner. Error is empty when the
// system answered, else the reason (seNotFound when nothing is there); the
// other fields are then empty.
struct TFileStatus {
    TSystemReason Error;
    bool IsDirectory = false;
    bool IsRegular = false;
    std::int64_t Size = 0;
    // Which file it is: device and inode, on Windows volume serial and file
    // index. Known for every file on disk; not for a console or a pipe.
    bool HasIdentity = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    // When its content last changed, in the system's own steps (nanoseconds,
    // on Windows 100 ns): only for comparing with another such time.
    std::int64_t ModifiedTime = 0;
    // Permission bits, set-id and sticky bits included (on Windows 0444 for a
    // read-only file, else 0666), and the owning user and group.
    unsigned Mode = 0;
    unsigned Owner = 0;
    unsigned Group = 0;

    [[nodiscard]] bool Exists() const { return !Error.Failed(); }
    // ekMissing also for a dangling link.
    [[nodiscard]] TEntryKind Kind() const {
        return !Exists()     ? TEntryKind::ekMissing
               : IsRegular   ? TEntryKind::ekRegular
               : IsDirectory ? TEntryKind::ekDirectory
                             : TEntryKind::ekOther;
    }
    // The same entry, seen through links and other spellings of its path.
    [[nodiscard]] bool SameEntryAs(const TFileStatus& other) const {
        return Exists() && other.Exists() && HasIdentity && other.HasIdentity &&
               Device == other.Device && Inode == other.Inode;
    }
};

// Follows symbolic links.
TFileStatus StatPath(const std::string& utf8Path) noexcept;
TFileStatus StatDescriptor(int descriptor) noexcept;

} // namespace zweifisch
