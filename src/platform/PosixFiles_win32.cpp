#include "platform/PosixFiles.h"

#include "platform/TextEncoding.h"
#include "platform/Win32Files.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>

namespace zweifisch {

namespace {

// ReadFile and WriteFile take 32-bit counts: larger transfers go in pieces.
constexpr std::size_t MaxPiece = std::size_t{1} << 30;

// Every open lets others read, write and delete, so a file may be renamed or removed while it is
// open here.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

std::wstring WidePath(const std::string& utf8Path) {
    const std::u16string text = FromUtf8(utf8Path);
    // Each UTF-16 unit is copied into a wchar_t, which is 16 bits on Windows.
    std::wstring wide(text.begin(), text.end());
    // Longer paths reach the W functions only in the \\?\ form, which the
    // system takes literally: absolute, with backslashes and without . and ..
    // (a folder's own limit is 12 less than MAX_PATH).
    if (wide.size() < MAX_PATH - 12 || wide.rfind(LR"(\\?\)", 0) == 0) {
        return wide;
    }
    // With an empty buffer, GetFullPathNameW returns the size needed, counting the terminating
    // null.
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    const DWORD length =
        needed == 0 ? 0 : ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // A result at or above needed means the second call did not fit; the path is then returned in
    // its short form.
    if (length == 0 || length >= needed) {
        return wide;
    }
    // Drops the terminating null that the buffer of size needed still holds.
    full.resize(length);
    if (full.rfind(LR"(\\)", 0) == 0) {
        // A network path loses its two leading backslashes: \\server\share becomes
        // \\?\UNC\server\share.
        return LR"(\\?\UNC\)" + full.substr(2);
    }
    return LR"(\\?\)" + full;
}

HANDLE HandleOf(int descriptor) noexcept {
    const intptr_t handle = ::_get_osfhandle(descriptor);
    // Both -1 and -2 mean there is no usable handle. The last error is set so that
    // LastSystemReason can explain the failure.
    if (handle == -1 || handle == -2) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(handle);
}

int DescriptorFor(HANDLE handle, int flags) noexcept {
    // On success, the descriptor owns the handle, and closing the descriptor closes the handle.
    // _O_BINARY turns off newline translation.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    // On failure, the handle is closed here so it is not left open, and the failure is reported as
    // too many open files.
    if (descriptor < 0) {
        ::CloseHandle(handle);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return descriptor;
}

TWin32Identity IdentityOf(HANDLE handle) noexcept {
    TWin32Identity identity;
    const DWORD type = ::GetFileType(handle);
    // FILE_TYPE_UNKNOWN is also a valid answer, so only a set last error counts as failure.
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
        return identity;
    }
    identity.Ok = true;
    if (type != FILE_TYPE_DISK) {
        return identity; // a console, a pipe or a device such as NUL
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) == 0) {
        identity.Ok = false;
        return identity;
    }
    identity.Attributes = info.dwFileAttributes;
    identity.IsDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Anything on disk that is not a directory counts as regular.
    identity.IsRegular = !identity.IsDirectory;
    identity.Size = identity.IsDirectory
                        ? 0
                        : static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                                    info.nFileSizeLow);
    identity.HasIdentity = true;
    identity.Volume = info.dwVolumeSerialNumber;
    identity.Index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    // The write time is the FILETIME's 64-bit count of 100 ns steps, joined from its two 32-bit
    // halves.
    identity.ModifiedTime =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    return identity;
}

HANDLE OpenForQuery(const std::string& utf8Path) noexcept {
    if (utf8Path.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // FILE_READ_ATTRIBUTES is enough for the information query, and FILE_FLAG_BACKUP_SEMANTICS
    // lets a directory be opened as well.
    return ::CreateFileW(WidePath(utf8Path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::int64_t ReadSome(int descriptor, void* buffer, std::size_t count) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    DWORD got = 0;
    // Capping count at MaxPiece keeps the DWORD cast from truncating. A larger request comes back
    // short, and ReadFully goes on from there.
    if (::ReadFile(handle, buffer, static_cast<DWORD>(std::min(count, MaxPiece)), &got, nullptr) ==
        0) {
        const DWORD error = ::GetLastError();
        // The writer of a pipe has gone: the end of the data.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;
        }
        return -1;
    }
    return got;
}

bool WriteFully(int descriptor, const void* data, std::size_t count) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        DWORD written = 0;
        // Each call writes at most MaxPiece bytes, so 3 GiB goes out as three 1 GiB writes when
        // each one completes.
        if (::WriteFile(handle, bytes, static_cast<DWORD>(std::min(count, MaxPiece)), &written,
                        nullptr) == 0) {
            return false;
        }
        if (written == 0) {
            // No progress and no reason given: do not spin.
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

int OpenDescriptor(const std::string& utf8Path, TOpenAccess access) noexcept {
    DWORD desired = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    int flags = _O_RDONLY;
    switch (access) {
    case TOpenAccess::oaRead:
    // Opened exactly as for oaRead; the non-blocking request has no counterpart here.
    case TOpenAccess::oaReadNonBlocking:
        break;
    case TOpenAccess::oaWrite:
        desired = GENERIC_WRITE;
        flags = _O_WRONLY;
        break;
    case TOpenAccess::oaReadWrite:
        desired = GENERIC_READ | GENERIC_WRITE;
        flags = _O_RDWR;
        break;
    case TOpenAccess::oaCreate:
        desired = GENERIC_READ | GENERIC_WRITE;
        // CREATE_ALWAYS makes a new file or truncates an existing one, like O_CREAT|O_TRUNC.
        disposition = CREATE_ALWAYS;
        flags = _O_RDWR;
        break;
    }
    // An empty path is answered as not found without calling the system.
    if (utf8Path.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return -1;
    }
    const HANDLE handle = ::CreateFileW(WidePath(utf8Path).c_str(), desired, ShareAll, nullptr,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Windows answers "access denied" for a folder: say what it is.
        if (::GetLastError() == ERROR_ACCESS_DENIED) {
            // Checked only after a failure, to tell a folder apart from a real denial of access.
            const DWORD attributes = ::GetFileAttributesW(WidePath(utf8Path).c_str());
            ::SetLastError(attributes != INVALID_FILE_ATTRIBUTES &&
                                   (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                               ? ErrorDirectoryNotSupported
                               : ERROR_ACCESS_DENIED);
        }
        return -1;
    }
    return DescriptorFor(handle, flags);
}

void CloseDescriptor(int descriptor) noexcept {
    ::_close(descriptor);
}

bool SeekDescriptor(int descriptor, std::int64_t offset) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    // The handle is checked first, so SetFilePointerEx is never given an invalid handle.
    return handle != INVALID_HANDLE_VALUE &&
           ::SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t DescriptorPosition(int descriptor) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    LARGE_INTEGER position{};
    // Only disk files have a position. A pipe or a console gives -1, as lseek does for a pipe.
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        ::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) == 0) {
        return -1;
    }
    return position.QuadPart;
}

bool ResizeDescriptor(int descriptor, std::int64_t size) noexcept {
    // SetEndOfFile cuts or extends the file at the file pointer, so the seek to size has to come
    // first.
    return SeekDescriptor(descriptor, size) && ::SetEndOfFile(HandleOf(descriptor)) != 0;
}

bool SyncDescriptor(int descriptor) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle) != 0;
}

void StartWriteBack(int /*descriptor*/, std::int64_t /*offset*/, std::int64_t /*length*/) noexcept {
    // Windows writes back on its own; there is no call to hurry it along.
}

void DropWrittenRange(int /*descriptor*/, std::int64_t /*offset*/,
                      std::int64_t /*length*/) noexcept {
    // The cache manager recycles written pages on its own.
}

bool DirectWritesSuitable(int /*descriptor*/) noexcept {
    // Unbuffered handles are opened as such; the cache manager keeps the rest.
    return false;
}

std::size_t WriteDirect(int /*descriptor*/, const void* /*data*/, std::size_t /*count*/) noexcept {
    return 0;
}

namespace {

TFileStatus StatusOfHandle(HANDLE handle) {
    TFileStatus status;
    const TWin32Identity identity = IdentityOf(handle);
    if (!identity.Ok) {
        // Whichever call in IdentityOf failed left its reason in the thread's last error.
        status.Error = LastSystemReason();
        return status;
    }
    status.IsDirectory = identity.IsDirectory;
    status.IsRegular = identity.IsRegular;
    status.Size = identity.Size;
    status.HasIdentity = identity.HasIdentity;
    // The volume serial and file index fill Device and Inode, so SameEntryAs compares them just as
    // on POSIX.
    status.Device = identity.Volume;
    status.Inode = identity.Index;
    status.ModifiedTime = identity.ModifiedTime;
    // Only the read-only attribute maps to a mode: 0444 with it, 0666 without. Owner and Group
    // stay 0.
    status.Mode = (identity.Attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return status;
}

} // namespace

TFileStatus StatPath(const std::string& utf8Path) noexcept {
    const HANDLE handle = OpenForQuery(utf8Path);
    if (handle == INVALID_HANDLE_VALUE) {
        TFileStatus status;
        status.Error = LastSystemReason();
        return status;
    }
    TFileStatus status = StatusOfHandle(handle);
    ::CloseHandle(handle);
    return status;
}

TFileStatus StatDescriptor(int descriptor) noexcept {
    const HANDLE handle = HandleOf(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        TFileStatus status;
        status.Error = LastSystemReason();
        return status;
    }
    // The handle is not closed here because it still belongs to the descriptor.
    return StatusOfHandle(handle);
}

} // namespace zweifisch
