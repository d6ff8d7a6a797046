#pragma once

#include "platform/PosixFiles.h"

#include <string>

namespace zweifisch {

// True when Path itself is a symbolic link (dangling or not).
bool IsSymbolicLink(const std::string& path);

// The name a chain of symbolic links ends in, spelled from Path's folder; Path
// itself when it is no link. The end need not exist. Throws TSystemError
// (faOpen, ELOOP) for a chain that does not end.
std::string FinalLinkTarget(const std::string& path);

// The first link of Path's chain that the kernel's protected_symlinks rule
// would not follow, spelled as the chain spells it, or an empty string. The
// rule holds whether the system enforces it or not: a link in a sticky,
// world-writable folder (/tmp, a shared drop folder) is followed only when it
// belongs to the running user or to the folder's owner, so that nobody can
// plant a link there that sends the output onto a file of their choice.
// Throws TSystemError (faOpen, ELOOP) for a chain that does not end.
std::string UnfollowableLink(const std::string& path);

// True when the running user owns the entry (on Windows, always: files there
// have no owner the program could keep or give away).
bool OwnedByCurrentUser(const TFileStatus& entry);

// The process's file-creation mask, read without changing it where the
// system allows.
unsigned CurrentUmask();

// A hidden name for a file being written: ".zweifisch-" and 96 random bits
// in hex, then ".tmp".
std::string RandomLeafName();

// A new file that nobody else can read while it is written and that gets its
// name only when it is complete.
//
// Where the file system allows it, the file has no name at all until
// Publish: a run that dies leaves nothing. Elsewhere it is a hidden file with
// a random name, mode 0600, that the destructor and, for a process ended by a
// handled signal, RemovePendingForSignal remove. While a name is made,
// moved or removed, the handled signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// are blocked on the calling thread, and a handler on another thread waits
// for the step to end: a signal never strands a name. SIGKILL can: after it
// there may remain the hidden file (named fallback, or between naming and
// renaming when replacing) and, on file systems that also lack hard links
// and RENAME_NOREPLACE, an empty reservation under the final name. On Windows it has a random
// name too, but opened for nobody else and marked to be deleted when it is
// closed, so that the system removes it also for a killed run; Publish takes
// the mark off and renames it through its handle. Data goes only through
// Descriptor(); nothing is ever opened again by name.
class TPrivateFile {
public:
    // Creates the file in the folder of FinalPath, the name it is to get.
    // Throws TSystemError (faCreate, the folder).
    explicit TPrivateFile(std::string finalPath);
    ~TPrivateFile();

    TPrivateFile(const TPrivateFile&) = delete;
    TPrivateFile& operator=(const TPrivateFile&) = delete;

    int Descriptor() const { return FDescriptor; }
    // The name the file gets.
    const std::string& FinalPath() const { return FFinalPath; }
    // True when the file has a (hidden) name while it is written.
    bool IsNamed() const { return !FTemporaryPath.empty(); }

    // Puts the written data on the disk. Throws TSystemError (faSync).
    void Sync();

    // Gives the file its final name. With MayReplace an entry of that name is
    // replaced in one step; without, the call fails (EEXIST) when the name
    // exists, also when it appeared only during the run. Throws TSystemError
    // (faPublish). The folder's new entry is flushed, best effort.
    //
    // Without MayReplace the name is taken by RENAME_NOREPLACE or a hard
    // link, which never replace. A file system that has neither (FAT and
    // exFAT through FUSE, several network file systems) gets the last
    // resort: the final name is reserved as an empty private file with
    // O_CREAT|O_EXCL, which fails when the name exists, and the complete
    // file is renamed over that reservation. Readers may then see the empty
    // reservation for a moment, and a SIGKILL between the two steps leaves
    // it behind.
    void Publish(bool mayReplace);

    // The group and the permission bits the file is to have, given before
    // Publish so that it has them the moment it gets a name, and Sync puts
    // them on the disk with the data. Best effort: the file keeps the
    // creator's group, and stays 0600, where the system refuses (a FAT
    // medium has the modes its mount options give). Windows has no group;
    // a mode without write bits makes the file read-only once published.
    void SetGroup(unsigned group) noexcept;
    void SetMode(unsigned mode) noexcept;

    // Closes and removes the file unless it is published.
    void Discard() noexcept;

    // For a signal handler that ends the process: removes the named file of
    // the one still being written, if any. Async-signal-safe.
    static void RemovePendingForSignal() noexcept;

    // Whether new files may be made without a name (the default). Tests turn
    // it off to run the named fallback.
    static void SetUnnamedAllowed(bool allowed) noexcept;

    // For tests: called while handled signals are held back, once the file
    // has a name of its own (nsNamed: hidden, or its final name when made
    // without one) and once it has its final name (nsPublished).
    enum class TNamingStep { nsNamed, nsPublished };
    static void SetNamingHook(void (*hook)(TNamingStep)) noexcept;

private:
    void CreateNamed(const std::string& folder);
    void LinkAt(const std::string& name);
    void CheckStillOurs() const;
    void NameBesideTarget();
    void MoveNamedIntoPlace(bool mayReplace);
    void RenameOverReservation();

    std::string FFinalPath;
    std::string FTemporaryPath;
    int FDescriptor = -1;
    bool FPublished = false;
#ifdef _WIN32
    // The system removes the file when it is closed (delete-on-close).
    bool FDeletesItself = false;
    // Made read-only once published.
    bool FReadOnly = false;
#endif
};

} // namespace zweifisch
