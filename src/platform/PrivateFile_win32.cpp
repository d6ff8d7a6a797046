#include "platform/PrivateFile.h"

#include "platform/PosixFiles.h"
#include "platform/SystemError.h"
#include "platform/Win32Files.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace zweifisch {

namespace {

// A scanner or indexer may hold a fresh file for a moment: publishing tries
// again after 50, 100, 200 and 400 ms.
constexpr int PublishAttempts = 5;
constexpr DWORD FirstRetryDelayMs = 50;

std::atomic<bool> gUnnamedAllowed{true};

// The named file still being written when it could not be marked for
// deletion on close, kept in plain memory for the console handler.
std::array<wchar_t, 32768> gPendingPath{};
volatile std::sig_atomic_t gHasPendingPath = 0;

void RememberPending(const std::wstring& path) {
    gHasPendingPath = 0;
    if (path.size() < gPendingPath.size()) {
        std::memcpy(gPendingPath.data(), path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        gHasPendingPath = 1;
    }
}

void ForgetPending() {
    gHasPendingPath = 0;
}

bool SetDeleteOnClose(HANDLE handle, bool on) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = on ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &info, sizeof info) != 0;
}

// The system's own spelling of a path: absolute, under \??\. Renaming by
// handle takes it on every Windows version and in wine alike (a bare name
// would be taken relative to the file's folder by Windows, but relative to
// the current folder by wine).
std::wstring NtPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return {};
    }
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        return L"\\??\\" + full.substr(4);
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\??\\UNC\\" + full.substr(2);
    }
    return L"\\??\\" + full;
}

// Renames the open file through its handle to Path.
bool RenameByHandle(HANDLE handle, const std::wstring& path, bool replace) {
    const std::wstring target = NtPath(path);
    if (target.empty()) {
        return false;
    }
    std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, target.data(), target.size() * sizeof(wchar_t));
    return ::SetFileInformationByHandle(handle, FileRenameInfo, info,
                                        static_cast<DWORD>(buffer.size())) != 0;
}

bool MeansNotSupported(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_INVALID_FUNCTION;
}

bool MayPassSoon(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// What Windows tells of an open file, as the entry the callers expect: no
// owner, and the read-only mark as the only permission.
} // namespace

// Windows follows links and junctions when a file is opened; the program
// handles them as the files they lead to.
bool IsSymbolicLink(const std::string& /*path*/) {
    return false;
}

std::string UnfollowableLink(const std::string& /*path*/) {
    return {};
}

bool OwnedByCurrentUser(const TFileStatus& /*entry*/) {
    return true;
}

std::string FinalLinkTarget(const std::string& path) {
    return path;
}

// Windows has no creation mask: new files get the folder's permissions.
unsigned CurrentUmask() {
    return 0;
}

TPrivateFile::TPrivateFile(std::string finalPath) : FFinalPath(std::move(finalPath)) {
    const std::string folder = FolderOf(FFinalPath);
    const std::string prefix = FolderPrefix(FFinalPath);
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string name;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        name = prefix + RandomLeafName();
        // Nobody else may read or write it; deleting and renaming stay open
        // for the rename that publishes it.
        handle =
            ::CreateFileW(WidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        throw TSystemError(TFileAction::faCreate, folder, LastSystemReason());
    }
    FDeletesItself = gUnnamedAllowed && SetDeleteOnClose(handle, true);
    FTemporaryPath = name;
    if (!FDeletesItself) {
        RememberPending(WidePath(name));
    }
    FDescriptor = DescriptorFor(handle, _O_RDWR);
    if (FDescriptor < 0) {
        const TSystemReason reason = LastSystemReason();
        Discard();
        throw TSystemError(TFileAction::faCreate, folder, reason);
    }
}

TPrivateFile::~TPrivateFile() {
    Discard();
}

void TPrivateFile::Sync() {
    if (!SyncDescriptor(FDescriptor)) {
        throw TSystemError(TFileAction::faSync, FFinalPath, LastSystemReason());
    }
}

namespace {

// Marks the published file read-only.
void MakeReadOnly(HANDLE handle) noexcept {
    FILE_BASIC_INFO info{};
    if (handle == INVALID_HANDLE_VALUE ||
        ::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info) == 0) {
        return;
    }
    info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    (void)::SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info);
}

} // namespace

void TPrivateFile::Publish(bool mayReplace) {
    const HANDLE handle = HandleOf(FDescriptor);
    if (FDeletesItself) {
        if (!SetDeleteOnClose(handle, false)) {
            throw TSystemError(TFileAction::faPublish, FFinalPath, LastSystemReason());
        }
        FDeletesItself = false;
        RememberPending(WidePath(FTemporaryPath));
    }
    const std::wstring finalPath = WidePath(FFinalPath);
    // A read-only file refuses to be replaced on Windows (not on POSIX,
    // where the folder decides): with consent, the mark comes off, and back
    // on should the replacement fail.
    const DWORD oldAttributes =
        mayReplace ? ::GetFileAttributesW(finalPath.c_str()) : INVALID_FILE_ATTRIBUTES;
    const bool wasReadOnly =
        oldAttributes != INVALID_FILE_ATTRIBUTES &&
        (oldAttributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        ::SetFileAttributesW(finalPath.c_str(), oldAttributes & ~FILE_ATTRIBUTE_READONLY) != 0;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < PublishAttempts; ++attempt) {
        if (attempt > 0) {
            ::Sleep(FirstRetryDelayMs << (attempt - 1));
        }
        if (RenameByHandle(handle, finalPath, mayReplace)) {
            error = ERROR_SUCCESS;
            break;
        }
        error = ::GetLastError();
        if (MeansNotSupported(error)) {
            // Without renaming by handle, by name: MoveFileExW replaces only
            // when asked to, like the rename above.
            const DWORD flags =
                MOVEFILE_WRITE_THROUGH | (mayReplace ? MOVEFILE_REPLACE_EXISTING : 0U);
            if (::MoveFileExW(WidePath(FTemporaryPath).c_str(), finalPath.c_str(), flags) != 0) {
                error = ERROR_SUCCESS;
                break;
            }
            error = ::GetLastError();
        }
        if (!MayPassSoon(error)) {
            break;
        }
    }
    if (error != ERROR_SUCCESS) {
        if (wasReadOnly) {
            ::SetFileAttributesW(finalPath.c_str(), oldAttributes);
        }
        // Back to being removed on close, so that a run that dies now still
        // leaves nothing.
        FDeletesItself = gUnnamedAllowed && SetDeleteOnClose(handle, true);
        if (FDeletesItself) {
            ForgetPending();
        }
        throw TSystemError(TFileAction::faPublish, FFinalPath, WindowsReason(error));
    }
    FPublished = true;
    FTemporaryPath.clear();
    ForgetPending();
    if (FReadOnly) {
        MakeReadOnly(handle);
    }
}

void TPrivateFile::SetGroup(unsigned /*group*/) noexcept {
    // Windows gives a new file the folder's permissions; there is no group to keep.
}

// Of the permission bits Windows has one: a file nobody may write is
// read-only. The mark goes on once the file is in place, since a read-only
// file could not be renamed over a target.
void TPrivateFile::SetMode(unsigned mode) noexcept {
    FReadOnly = (mode & 0222U) == 0;
}

void TPrivateFile::SetNamingHook(void (* /*hook*/)(TNamingStep)) noexcept {
    // Windows has no signals to hold back while a name is made.
}

void TPrivateFile::Discard() noexcept {
    if (FDescriptor >= 0) {
        CloseDescriptor(FDescriptor); // a file marked for deletion goes now
        FDescriptor = -1;
    }
    if (!FPublished && !FTemporaryPath.empty()) {
        if (!FDeletesItself) {
            ForgetPending();
            ::DeleteFileW(WidePath(FTemporaryPath).c_str());
        }
        FTemporaryPath.clear();
    }
}

void TPrivateFile::RemovePendingForSignal() noexcept {
    if (gHasPendingPath != 0) {
        ::DeleteFileW(gPendingPath.data());
        gHasPendingPath = 0;
    }
}

void TPrivateFile::SetUnnamedAllowed(bool allowed) noexcept {
    gUnnamedAllowed = allowed;
}

} // namespace zweifisch
