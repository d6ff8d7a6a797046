#include "platform/PrivateFile.h"

#include "platform/PosixFiles.h"
#include "platform/SystemError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zweifisch {

namespace {

constexpr int MaxLinkHops = 40;
constexpr mode_t PrivateMode = 0600;

std::atomic<bool> gUnnamedAllowed{true};
std::atomic<void (*)(TPrivateFile::TNamingStep)> gNamingHook{nullptr};

// The names a signal handler removes: the hidden file still being written
// and a reservation of the final name. Kept in plain memory so that the
// handler can remove them without allocating.
enum TPendingSlot { psHidden, psReservation, psCount };
std::array<std::array<char, 4096>, psCount> gPendingPaths{};
std::array<volatile std::sig_atomic_t, psCount> gHasPendingPath{};

void RememberPending(TPendingSlot slot, const std::string& path) {
    gHasPendingPath[slot] = 0;
    if (path.size() < gPendingPaths[slot].size()) {
        std::memcpy(gPendingPaths[slot].data(), path.c_str(), path.size() + 1);
        gHasPendingPath[slot] = 1;
    }
}

void ForgetPending(TPendingSlot slot) {
    gHasPendingPath[slot] = 0;
}

// Threads now making, moving or removing a name.
std::atomic<int> gNamingThreads{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Holds the handled signals back on this thread while a name is made, moved
// or removed, and tells handlers on other threads to wait: a handler that
// ran in between would end the process with a name half made or half gone.
class TNamingSection {
public:
    TNamingSection() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &FPrevious);
        ++gNamingThreads;
    }
    ~TNamingSection() {
        --gNamingThreads;
        pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
    }
    TNamingSection(const TNamingSection&) = delete;
    TNamingSection& operator=(const TNamingSection&) = delete;

private:
    sigset_t FPrevious{};
};

void AtNamingStep(TPrivateFile::TNamingStep step) {
    if (auto* hook = gNamingHook.load()) {
        hook(step);
    }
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

// File systems without hard links (FAT, exFAT, many FUSE and network file
// systems) answer one of these to link().
bool MeansNoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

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

namespace {} // namespace

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

namespace {

// The name the link Current names, spelled from Current's folder; errors
// name Path, where the chain started.
std::string NextInChain(const std::string& current, const std::string& path) {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        throw TSystemError(TFileAction::faOpen, path, length < 0 ? errno : ENAMETOOLONG);
    }
    const std::string target(buffer.data(), static_cast<std::size_t>(length));
    return target.front() == '/' || current.find('/') == std::string::npos
               ? target
               : current.substr(0, current.rfind('/') + 1) + target;
}

} // namespace

std::string FinalLinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (!IsSymbolicLink(current)) {
            return current;
        }
        current = NextInChain(current, path);
    }
    throw TSystemError(TFileAction::faOpen, path, ELOOP);
}

std::string UnfollowableLink(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return {};
        }
        struct stat folder {};
        const bool shared = ::stat(FolderOf(current).c_str(), &folder) == 0 &&
                            (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
        if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) {
            return current;
        }
        current = NextInChain(current, path);
    }
    throw TSystemError(TFileAction::faOpen, path, ELOOP);
}

bool OwnedByCurrentUser(const TFileStatus& entry) {
    return entry.Owner == ::geteuid();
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
    const TNamingSection section;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = InFolder(folder, RandomLeafName());
        RememberPending(psHidden, name);
        FDescriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode);
        if (FDescriptor >= 0) {
            FTemporaryPath = name;
            return;
        }
        const int error = errno;
        ForgetPending(psHidden);
        if (error != EEXIST) {
            throw TSystemError(TFileAction::faCreate, folder, error);
        }
    }
    throw TSystemError(TFileAction::faCreate, folder, EEXIST);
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
    // From the first name to the folder's flush no handled signal can end
    // the process halfway.
    const TNamingSection section;
    if (!IsNamed() && !mayReplace) {
        // A link never replaces: a name that appeared meanwhile stays.
        LinkAt(FFinalPath);
        AtNamingStep(TNamingStep::nsNamed);
    } else {
        if (!IsNamed()) {
            // Named for a moment beside the target, then renamed over it.
            NameBesideTarget();
        }
        AtNamingStep(TNamingStep::nsNamed);
        CheckStillOurs();
        MoveNamedIntoPlace(mayReplace);
    }
    FPublished = true;
    FTemporaryPath.clear();
    ForgetPending(psHidden);
    ForgetPending(psReservation);
    AtNamingStep(TNamingStep::nsPublished);
    SyncFolder(FolderOf(FFinalPath));
}

void TPrivateFile::NameBesideTarget() {
    const std::string folder = FolderOf(FFinalPath);
    for (int attempt = 0;; ++attempt) {
        const std::string name = InFolder(folder, RandomLeafName());
        RememberPending(psHidden, name);
        try {
            LinkAt(name);
            FTemporaryPath = name;
            return;
        } catch (const TSystemError& error) {
            ForgetPending(psHidden);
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
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        throw TSystemError(TFileAction::faPublish, FFinalPath, errno);
    }
#endif
    // No RENAME_NOREPLACE here: a hard link never replaces either.
    if (::link(FTemporaryPath.c_str(), FFinalPath.c_str()) == 0) {
        ::unlink(FTemporaryPath.c_str());
        return;
    }
    if (!MeansNoHardLinks(errno)) {
        throw TSystemError(TFileAction::faPublish, FFinalPath, errno);
    }
    RenameOverReservation();
}

// The last resort for file systems with neither RENAME_NOREPLACE nor hard
// links: O_EXCL claims the final name as an empty file of ours (failing when
// the name exists), and the complete file is renamed over it.
void TPrivateFile::RenameOverReservation() {
    RememberPending(psReservation, FFinalPath);
    const int reservation = ::open(
        FFinalPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode);
    if (reservation < 0) {
        const int error = errno;
        ForgetPending(psReservation);
        throw TSystemError(TFileAction::faPublish, FFinalPath, error);
    }
    struct stat reserved {};
    const bool known = ::fstat(reservation, &reserved) == 0;
    ::close(reservation);
    // Only our own reservation is replaced: anyone who may write to the
    // folder could have put another file there meanwhile.
    struct stat now {};
    if (!known || ::lstat(FFinalPath.c_str(), &now) != 0 || now.st_dev != reserved.st_dev ||
        now.st_ino != reserved.st_ino || now.st_size != 0) {
        ForgetPending(psReservation);
        throw TSystemError(TFileAction::faPublish, FFinalPath, EEXIST);
    }
    if (::rename(FTemporaryPath.c_str(), FFinalPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(FFinalPath.c_str());
        ForgetPending(psReservation);
        throw TSystemError(TFileAction::faPublish, FFinalPath, error);
    }
}

void TPrivateFile::SetGroup(unsigned group) noexcept {
    // The owner who belongs to the group may give it; best effort, the file
    // keeps the creator's group otherwise.
    if (::fchown(FDescriptor, static_cast<uid_t>(-1), group) != 0) {
        return;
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
        const TNamingSection section;
        ::unlink(FTemporaryPath.c_str());
        ForgetPending(psHidden);
        FTemporaryPath.clear();
    }
}

void TPrivateFile::RemovePendingForSignal() noexcept {
    // Another thread may be making or moving a name: it ends that step
    // first (a few system calls; a folder flush on a slow medium may take a
    // while, so the wait has a bound).
    constexpr int MaxWaitMilliseconds = 10000;
    for (int waited = 0; gNamingThreads.load() > 0 && waited < MaxWaitMilliseconds; ++waited) {
        const struct timespec millisecond { 0, 1000000 };
        ::nanosleep(&millisecond, nullptr);
    }
    for (std::size_t slot = 0; slot < psCount; ++slot) {
        if (gHasPendingPath[slot] != 0) {
            ::unlink(gPendingPaths[slot].data());
            gHasPendingPath[slot] = 0;
        }
    }
}

void TPrivateFile::SetNamingHook(void (*hook)(TNamingStep)) noexcept {
    gNamingHook = hook;
}

void TPrivateFile::SetUnnamedAllowed(bool allowed) noexcept {
    gUnnamedAllowed = allowed;
}

} // namespace zweifisch
