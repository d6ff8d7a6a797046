#include "operations/AtomicReplacement.h"

#include "operations/OperationTexts.h"
#include "platform/TextEncoding.h"

#include "platform/Exception.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// The temporary file of the replacement in progress, kept in plain memory so
// that a signal handler can remove it without allocating.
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

std::string RandomLeafName() {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string name = ".zweifisch-";
    for (int i = 0; i < 3; ++i) {
        auto value = device();
        for (int nibble = 0; nibble < 8; ++nibble) {
            name += digits[value & 0xF];
            value >>= 4;
        }
    }
    return name + ".tmp";
}

// The folder part of a path as spelled there, with its trailing slash, or the
// empty text for a name in the current folder.
std::string FolderPrefix(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderForMessages(const std::string& prefix) {
    if (prefix.empty()) {
        return ".";
    }
    return prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
}

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the replacement has happened by then, so this stays best effort.
void SyncFolder(const std::string& prefix) {
    int folder = ::open(FolderForMessages(prefix).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

AtomicReplacement::AtomicReplacement(std::string target) : FTarget(std::move(target)) {
    const std::string prefix = FolderPrefix(FTarget);
    // Random names make a clash unlikely; O_EXCL makes it harmless.
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTemporaryLeafName = RandomLeafName();
        FTemporaryName = prefix + FTemporaryLeafName;
        FDescriptor = ::open(FTemporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FDescriptor >= 0) {
            FPending = true;
            RememberPending(FTemporaryName);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw Exception(ToUtf8(NoNewFileInFolderText(FromUtf8(FolderForMessages(prefix)), errno)));
}

AtomicReplacement::~AtomicReplacement() {
    Discard();
}

void AtomicReplacement::Commit() {
    if (!FPending) {
        throw Exception("AtomicReplacement.Commit - Nothing to commit.");
    }
    if (::fsync(FDescriptor) != 0) {
        throw Exception(ToUtf8(UnwritableFileText(FromUtf8(FTarget), errno)));
    }
    int descriptor = FDescriptor;
    FDescriptor = -1;
    if (::close(descriptor) != 0) {
        throw Exception(ToUtf8(UnwritableFileText(FromUtf8(FTarget), errno)));
    }
    if (::rename(FTemporaryName.c_str(), FTarget.c_str()) != 0) {
        throw Exception(ToUtf8(UnreplaceableFileText(FromUtf8(FTarget), errno)));
    }
    FPending = false;
    ForgetPending();
    SyncFolder(FolderPrefix(FTarget));
}

void AtomicReplacement::Discard() noexcept {
    if (FDescriptor >= 0) {
        ::close(FDescriptor);
        FDescriptor = -1;
    }
    if (FPending) {
        ForgetPending();
        ::unlink(FTemporaryName.c_str());
        FPending = false;
    }
}

void AtomicReplacement::RemovePendingTemporaryFile() noexcept {
    if (gHasPendingPath != 0) {
        ::unlink(gPendingPath.data());
        gHasPendingPath = 0;
    }
}
