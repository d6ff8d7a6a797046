/*
 * Implements the descriptor helpers for POSIX systems as thin wrappers over read, write, open,
 * lseek, ftruncate, fsync and stat, repeating calls that a signal interrupts. Failures return -1
 * or false and leave errno for the caller. Where sync_file_range exists, it adds write-back hints.
 * On Linux it also adds direct writes, which switch O_DIRECT on for one write and then restore the
 * previous flags. StatusOf turns a stat result into a TFileStatus for both StatPath and
 * StatDescriptor.
 */
#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace zweifisch {

std::int64_t ReadSome(int descriptor, void* buffer, std::size_t count) noexcept {
    return RetryInterrupted([&] { return ::read(descriptor, buffer, count); });
}

bool WriteFully(int descriptor, const void* data, std::size_t count) noexcept {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        // A short write moves bytes forward and shrinks count, so the loop sends the rest. For
        // example, 10 bytes written of 16 leaves 6 for the next pass.
        const ssize_t written = RetryInterrupted([&] { return ::write(descriptor, bytes, count); });
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            // No progress and no reason given: do not spin.
            errno = EIO;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {

int OpenFlags(TOpenAccess access) {
    switch (access) {
    case TOpenAccess::oaRead:
        return O_RDONLY;
    case TOpenAccess::oaReadNonBlocking:
        return O_RDONLY | O_NONBLOCK;
    case TOpenAccess::oaWrite:
        return O_WRONLY;
    case TOpenAccess::oaReadWrite:
        return O_RDWR;
    case TOpenAccess::oaCreate:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    // Reached only for a value outside the enumerators; it falls back to read-only.
    return O_RDONLY;
}

} // namespace

int OpenDescriptor(const std::string& utf8Path, TOpenAccess access) noexcept {
    // O_CLOEXEC keeps the descriptor from child processes. The mode 0666 matters only with O_CREAT
    // and is narrowed by the process's umask.
    return ::open(utf8Path.c_str(), OpenFlags(access) | O_CLOEXEC, 0666);
}

void CloseDescriptor(int descriptor) noexcept {
    ::close(descriptor);
}

bool SeekDescriptor(int descriptor, std::int64_t offset) noexcept {
    // lseek returns the new offset or -1, so any non-negative result is success.
    return ::lseek(descriptor, offset, SEEK_SET) >= 0;
}

std::int64_t DescriptorPosition(int descriptor) noexcept {
    // Moving 0 bytes from SEEK_CUR changes nothing and returns the current offset. On a pipe,
    // lseek fails with -1.
    return ::lseek(descriptor, 0, SEEK_CUR);
}

bool ResizeDescriptor(int descriptor, std::int64_t size) noexcept {
    return ::ftruncate(descriptor, size) == 0;
}

bool SyncDescriptor(int descriptor) noexcept {
    return ::fsync(descriptor) == 0;
}

void StartWriteBack(int descriptor, std::int64_t offset, std::int64_t length) noexcept {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(descriptor, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    // Only a hint: without Linux's call the system writes back on its own.
    (void)descriptor;
    (void)offset;
    (void)length;
#endif
}

void DropWrittenRange(int descriptor, std::int64_t offset, std::int64_t length) noexcept {
    ::sync_file_range(descriptor, offset, length,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                          SYNC_FILE_RANGE_WAIT_AFTER);
    ::posix_fadvise(descriptor, offset, length, POSIX_FADV_DONTNEED);
}

bool DirectWritesSuitable(int descriptor) noexcept {
#if defined(__linux__) && defined(O_DIRECT)
    struct stat info {};
    struct statfs volume {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fstatfs(descriptor, &volume) != 0) {
        // The file is not regular, or its file system could not be asked, so direct writes are not
        // tried.
        return false;
    }
    // ext2/3/4, XFS, Btrfs and F2FS: block devices, where a direct write is
    // one request to the disk. Elsewhere it may be a round trip over the
    // network per call, or be refused.
    switch (static_cast<unsigned long>(volume.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // XFS
    case 0x9123683EUL: // Btrfs
    case 0xF2F52010UL: // F2FS
        return true;
    default:
        return false;
    }
#else
    (void)descriptor;
    return false;
#endif
}

std::size_t WriteDirect(int descriptor, const void* data, std::size_t count) noexcept {
#if defined(__linux__) && defined(O_DIRECT)
    const int flags = ::fcntl(descriptor, F_GETFL);
    // O_DIRECT is set on the open file description just for the one write below.
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_DIRECT) != 0) {
        return 0;
    }
    const ssize_t written = RetryInterrupted([&] { return ::write(descriptor, data, count); });
    // errno is saved before the fcntl that restores the flags, since that call could overwrite it.
    // The caller still sees the write's own reason.
    const int error = errno;
    ::fcntl(descriptor, F_SETFL, flags);
    errno = error;
    // A failed or empty write reports 0, so the caller writes everything the ordinary way.
    return written > 0 ? static_cast<std::size_t>(written) : 0;
#else
    (void)descriptor;
    (void)data;
    (void)count;
    return 0;
#endif
}

namespace {

std::int64_t ModifiedTimeOf(const struct stat& info) {
#if defined(__APPLE__)
    const struct timespec& time = info.st_mtimespec;
#else
    const struct timespec& time = info.st_mtim;
#endif
    // Seconds and nanoseconds are joined into one count: 2 s and 500 ns give 2000000500.
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

TFileStatus StatusOf(int result, const struct stat& info) {
    TFileStatus status;
    if (result != 0) {
        status.Error = errno;
        return status;
    }
    status.IsDirectory = S_ISDIR(info.st_mode);
    status.IsRegular = S_ISREG(info.st_mode);
    status.Size = info.st_size;
    status.HasIdentity = true;
    status.Device = info.st_dev;
    status.Inode = info.st_ino;
    status.ModifiedTime = ModifiedTimeOf(info);
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
    // bits.
    status.Mode = info.st_mode & 07777;
    status.Owner = info.st_uid;
    status.Group = info.st_gid;
    return status;
}

} // namespace

TFileStatus StatPath(const std::string& utf8Path) noexcept {
    struct stat info {};
    // An empty path is answered as not found without asking the system.
    if (utf8Path.empty()) {
        TFileStatus status;
        status.Error = ENOENT;
        return status;
    }
    const int result = ::stat(utf8Path.c_str(), &info);
    return StatusOf(result, info);
}

TFileStatus StatDescriptor(int descriptor) noexcept {
    struct stat info {};
    const int result = ::fstat(descriptor, &info);
    return StatusOf(result, info);
}

} // namespace zweifisch
