#include "platform/PrivateFile.h"

#include "platform/PosixFiles.h"
#include "platform/SystemError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;
constexpr mode_t PrivateMode = 0600;

std::atomic<bool> gUnnamedAllowed{true};

// The named file still being written, kept in plain memory so that a signal
// handler can remove it without allocating.
std::array<char, 4096> gPendingPath{};
volatile std::sig_atomic_t gHasPendingPath = 0;

void RememberPending(const std::string& path) {
    gHasPendingPath = 0;
    if (path.size() < gPendingPath.size()) {
        std::memcpy(gPendingPath.data(), path.c_str(), path.size() + 1);
        gHasPendingPath = 1;
    }
}

void ForgetPending() {
    gHasPendingPath = 0;
}

// Path of Leaf in Folder, spelled as the folder is.
std::string InFolder(const std::string& folder, const std::string& leaf) {
    return folder == "/" ? "/" + leaf : folder + "/" + leaf;
}

#ifdef O_TMPFILE
// File systems without unnamed files answer one of these.
bool MeansNoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}
#endif

// Makes a new entry durable. Some file systems cannot sync a folder; the
// entry exists by then, so this stays best effort.
void SyncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

namespace {

TEntryInfo EntryOf(const struct stat& info) {
    TEntryInfo entry;
    entry.Kind = S_ISREG(info.st_mode)   ? TEntryKind::ekRegular
                 : S_ISDIR(info.st_mode) ? TEntryKind::ekDirectory
                                         : TEntryKind::ekOther;
    entry.Mode = info.st_mode & 07777;
    entry.Owner = info.st_uid;
    entry.Group = info.st_gid;
    return entry;
}

} // namespace

TEntryInfo QueryEntry(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? EntryOf(info) : TEntryInfo{};
}

TEntryInfo QueryDescriptor(int descriptor) {
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 ? EntryOf(info) : TEntryInfo{};
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string FinalLinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (!IsSymbolicLink(current)) {
            return current;
        }
        std::array<char, 4096> buffer{};
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            throw TSystemError(TFileAction::faOpen, path, length < 0 ? errno : ENAMETOOLONG);
        }
        const std::string target(buffer.data(), static_cast<std::size_t>(length));
        current = target.front() == '/' || current.find('/') == std::string::npos
                      ? target
                      : current.substr(0, current.rfind('/') + 1) + target;
    }
    throw TSystemError(TFileAction::faOpen, path, ELOOP);
}

unsigned CurrentUmask() {
    // Linux shows the mask in /proc; elsewhere it can only be read by
    // setting it, which briefly affects other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TPrivateFile::TPrivateFile(std::string finalPath) : FFinalPath(std::move(finalPath)) {
    const std::string folder = FolderOf(FFinalPath);
#ifdef O_TMPFILE
    if (gUnnamedAllowed) {
        FDescriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, PrivateMode);
        if (FDescriptor >= 0) {
            return;
        }
        if (!MeansNoUnnamedFiles(errno)) {
            throw TSystemError(TFileAction::faCreate, folder, errno);
        }
    }
#endif
    // Without unnamed files (other systems than Linux, or a file system
    // that has none): a private file under a random name, removed on failure.
    CreateNamed(folder);
}

void TPrivateFile::CreateNamed(const std::string& folder) {
    // Random names make a clash unlikely; O_EXCL makes it harmless.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = InFolder(folder, RandomLeafName());
        FDescriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode);
        if (FDescriptor >= 0) {
            FTemporaryPath = name;
            RememberPending(name);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw TSystemError(TFileAction::faCreate, folder, errno);
}

TPrivateFile::~TPrivateFile() {
    Discard();
}

void TPrivateFile::Sync() {
    if (::fsync(FDescriptor) != 0) {
        throw TSystemError(TFileAction::faSync, FFinalPath, errno);
    }
}

// Gives the unnamed file the name Name; fails when Name exists.
void TPrivateFile::LinkAt(const std::string& name) {
#ifdef O_TMPFILE
    const std::string self = "/proc/self/fd/" + std::to_string(FDescriptor);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return;
    }
    const int error = errno;
    // Without /proc, a privileged process can still link the descriptor.
    if (error == ENOENT && ::linkat(FDescriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        return;
    }
    throw TSystemError(TFileAction::faPublish, FFinalPath, error);
#else
    // Only unnamed files are linked, and they exist only with O_TMPFILE.
    throw TSystemError(TFileAction::faPublish, name, ENOTSUP);
#endif
}

// A named file could be swapped for another entry (a link to someone else's
// file, say) by anyone who may write to the folder: the name must still lead
// to the file that was written before it is put in place.
void TPrivateFile::CheckStillOurs() const {
    struct stat named {};
    struct stat written {};
    if (::lstat(FTemporaryPath.c_str(), &named) != 0 || ::fstat(FDescriptor, &written) != 0 ||
        named.st_dev != written.st_dev || named.st_ino != written.st_ino) {
        throw TSystemError(TFileAction::faPublish, FFinalPath, EBUSY);
    }
}

void TPrivateFile::Publish(bool mayReplace) {
    if (!IsNamed() && !mayReplace) {
        // A link never replaces: a name that appeared meanwhile stays.
        LinkAt(FFinalPath);
    } else {
        if (!IsNamed()) {
            // Named for a moment beside the target, then renamed over it.
            NameBesideTarget();
        }
        CheckStillOurs();
        MoveNamedIntoPlace(mayReplace);
    }
    FPublished = true;
    FTemporaryPath.clear();
    ForgetPending();
    SyncFolder(FolderOf(FFinalPath));
}

void TPrivateFile::NameBesideTarget() {
    const std::string folder = FolderOf(FFinalPath);
    for (int attempt = 0;; ++attempt) {
        const std::string name = InFolder(folder, RandomLeafName());
        try {
            LinkAt(name);
            FTemporaryPath = name;
            RememberPending(name);
            return;
        } catch (const TSystemError& error) {
            if (!error.Reason().Is(TSystemErrorKind::seExists) || attempt == 99) {
                throw;
            }
        }
    }
}

void TPrivateFile::MoveNamedIntoPlace(bool mayReplace) {
    if (mayReplace) {
        if (::rename(FTemporaryPath.c_str(), FFinalPath.c_str()) != 0) {
            throw TSystemError(TFileAction::faPublish, FFinalPath, errno);
        }
        return;
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, FTemporaryPath.c_str(), AT_FDCWD, FFinalPath.c_str(),
                    RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        throw TSystemError(TFileAction::faPublish, FFinalPath, errno);
    }
#endif
    // No RENAME_NOREPLACE here: a hard link never replaces either.
    if (::link(FTemporaryPath.c_str(), FFinalPath.c_str()) != 0) {
        throw TSystemError(TFileAction::faPublish, FFinalPath, errno);
    }
    ::unlink(FTemporaryPath.c_str());
}

void TPrivateFile::SetOwnership(unsigned owner, unsigned group) noexcept {
    // The owner only changes for a privileged process; the group also for
    // the owner who belongs to it.
    if (::fchown(FDescriptor, owner, group) != 0 &&
        ::fchown(FDescriptor, static_cast<uid_t>(-1), group) != 0) {
        return; // best effort: the file keeps the creator's group
    }
}

void TPrivateFile::SetMode(unsigned mode) noexcept {
    (void)::fchmod(FDescriptor, mode);
}

void TPrivateFile::Discard() noexcept {
    if (FDescriptor >= 0) {
        ::close(FDescriptor);
        FDescriptor = -1;
    }
    if (!FPublished && IsNamed()) {
        ForgetPending();
        ::unlink(FTemporaryPath.c_str());
        FTemporaryPath.clear();
    }
}

void TPrivateFile::RemovePendingForSignal() noexcept {
    if (gHasPendingPath != 0) {
        ::unlink(gPendingPath.data());
        gHasPendingPath = 0;
    }
}

void TPrivateFile::SetUnnamedAllowed(bool allowed) noexcept {
    gUnnamedAllowed = allowed;
}
