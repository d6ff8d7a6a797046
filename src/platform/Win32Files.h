#pragma once

// Helpers shared by the Windows implementations of the file layer; included
// only by *_win32.cpp files.

#include "platform/SystemError.h"

#include <string>
#include <windows.h>

namespace zweifisch {

// Codes that mingw-w64's headers lack.
inline constexpr DWORD ErrorDirectoryNotSupported = 336; // ERROR_DIRECTORY_NOT_SUPPORTED
inline constexpr DWORD ErrorStoppedOnSymlink = 681;      // ERROR_STOPPED_ON_SYMLINK
inline constexpr DWORD ErrorDiskQuotaExceeded = 1295;    // ERROR_DISK_QUOTA_EXCEEDED

// The UTF-8 path as the wide string the W functions take.
std::wstring WidePath(const std::string& utf8Path);

// The handle behind a C runtime descriptor; INVALID_HANDLE_VALUE (and the
// last error set) for a descriptor that is not open.
HANDLE HandleOf(int descriptor) noexcept;

// A C runtime descriptor that owns Handle from now on (closing it closes the
// handle); -1 and the handle closed when the runtime has no room.
int DescriptorFor(HANDLE handle, int flags) noexcept;

// The reason for a Windows error code.
TSystemReason WindowsReason(unsigned long error) noexcept;

// The kind of object a handle stands for.
struct TWin32Identity {
    bool Ok = false;
    bool IsDirectory = false;
    bool IsRegular = false;
    bool HasIdentity = false;
    std::int64_t Size = 0;
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    std::int64_t ModifiedTime = 0; // last write, in steps of 100 ns
    DWORD Attributes = 0;
};
// Asks the system about Handle; Ok false (and the last error set) when it
// cannot say.
TWin32Identity IdentityOf(HANDLE handle) noexcept;

// Opens Path for attribute queries only, folders too, links followed.
HANDLE OpenForQuery(const std::string& utf8Path) noexcept;

} // namespace zweifisch
