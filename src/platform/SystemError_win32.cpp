/*
 * Classifies Windows error codes into the portable kinds and words a reason from either errno or
 * GetLastError by the system's own text. LastSystemReason and WindowsReason both keep the raw code
 * as Native with the esWindows source. That source is what lets NativeErrorText choose between the
 * C library's text and the Windows message table.
 */
#include "platform/SystemError.h"

#include "platform/TextEncoding.h"
#include "platform/Win32Files.h"

#include <cstring>
#include <windows.h>

namespace zweifisch {

namespace {

// Related codes fold into one kind, so the missing file, path, drive and network name cases all
// become seNotFound; any unlisted code becomes seOther.
TSystemErrorKind KindOfWindowsError(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return TSystemErrorKind::seNone;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_DELETE_PENDING:
        return TSystemErrorKind::seAccessDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return TSystemErrorKind::seNotFound;
    case ERROR_DIRECTORY:
        return TSystemErrorKind::seNotDirectory;
    case ErrorDirectoryNotSupported:
        return TSystemErrorKind::seIsDirectory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return TSystemErrorKind::seNoSpace;
    case ErrorDiskQuotaExceeded:
        return TSystemErrorKind::seQuotaExceeded;
    case ERROR_FILE_TOO_LARGE:
        return TSystemErrorKind::seTooLarge;
    case ERROR_WRITE_PROTECT:
        return TSystemErrorKind::seReadOnly;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND:
        return TSystemErrorKind::seIo;
    case ERROR_NOT_SAME_DEVICE:
        return TSystemErrorKind::seCrossDevice;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return TSystemErrorKind::seBusy;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return TSystemErrorKind::seNameTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ErrorStoppedOnSymlink:
        return TSystemErrorKind::seLinkLoop;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return TSystemErrorKind::seExists;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return TSystemErrorKind::seInvalidName;
    default:
        return TSystemErrorKind::seOther;
    }
}

} // namespace

// GetLastError is read first, before any other call could overwrite the thread's last error.
TSystemReason LastSystemReason() noexcept {
    const DWORD error = ::GetLastError();
    return {KindOfWindowsError(error), static_cast<int>(error), TErrorSource::esWindows};
}

std::string NativeErrorText(const TSystemReason& reason) {
    // A reason built from errno keeps the C library's text, because the Windows message table
    // would read its number as an unrelated code.
    if (reason.Source == TErrorSource::esErrno) {
        return std::strerror(reason.Native);
    }
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text itself and stores its
    // address through the buffer argument, hence the cast of &text. IGNORE_INSERTS leaves
    // placeholders in the message unexpanded.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(reason.Native), 0, reinterpret_cast<wchar_t*>(&text), 0,
        nullptr);
    std::u16string message;
    if (length > 0 && text != nullptr) {
        message.assign(reinterpret_cast<const char16_t*>(text), length);
        // Trailing line breaks, blanks and periods are cut, so a message ending in
        // "specified.\r\n" ends in "specified", and the caller's sentence adds its own period.
        while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                                    message.back() == u' ' || message.back() == u'.')) {
            message.pop_back();
        }
    }
    ::LocalFree(text);
    // A code without a message, or a message made only of cut characters, falls back to the
    // number, as in Windows error 5.
    if (message.empty()) {
        return "Windows error " + std::to_string(reason.Native);
    }
    return ToUtf8(message);
}

// Classifies in the same way as LastSystemReason, but for an error code the caller passes in
// rather than one read from the thread.
TSystemReason WindowsReason(unsigned long error) noexcept {
    return {KindOfWindowsError(error), static_cast<int>(error), TErrorSource::esWindows};
}

} // namespace zweifisch
