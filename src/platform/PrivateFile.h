#pragma once

#include <string>

// What a name in the file system leads to, symbolic links followed.
enum class TEntryKind { ekMissing, ekRegular, ekDirectory, ekOther };

struct TEntryInfo {
    TEntryKind Kind = TEntryKind::ekMissing;
    unsigned Mode = 0; // permission bits, set-id and sticky bits included
    unsigned Owner = 0;
    unsigned Group = 0;
};

// The entry Path leads to; ekMissing also for a dangling link.
TEntryInfo QueryEntry(const std::string& path);
// The file open as Descriptor.
TEntryInfo QueryDescriptor(int descriptor);

// True when Path itself is a symbolic link (dangling or not).
bool IsSymbolicLink(const std::string& path);

// The name a chain of symbolic links ends in, spelled from Path's folder; Path
// itself when it is no link. The end need not exist. Throws TSystemError
// (faOpen, ELOOP) for a chain that does not end.
std::string FinalLinkTarget(const std::string& path);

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
// handled signal, RemovePendingForSignal remove. On Windows it has a random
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
    void Publish(bool mayReplace);

    // Gives the published file the owner and group given, as far as the
    // process may, and then the mode. Best effort: the file stays 0600
    // where the system refuses. (Windows has no owner to give; a mode
    // without write bits makes the file read-only.)
    void SetOwnership(unsigned owner, unsigned group) noexcept;
    void SetMode(unsigned mode) noexcept;

    // Closes and removes the file unless it is published.
    void Discard() noexcept;

    // For a signal handler that ends the process: removes the named file of
    // the one still being written, if any. Async-signal-safe.
    static void RemovePendingForSignal() noexcept;

    // Whether new files may be made without a name (the default). Tests turn
    // it off to run the named fallback.
    static void SetUnnamedAllowed(bool allowed) noexcept;

private:
    void CreateNamed(const std::string& folder);
    void LinkAt(const std::string& name);
    void CheckStillOurs() const;
    void NameBesideTarget();
    void MoveNamedIntoPlace(bool mayReplace);

    std::string FFinalPath;
    std::string FTemporaryPath;
    int FDescriptor = -1;
    bool FPublished = false;
    // The system removes the file when it is closed (Windows' delete-on-close).
    bool FDeletesItself = false;
};
