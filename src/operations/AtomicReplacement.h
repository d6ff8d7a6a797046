#pragma once

#include "platform/PrivateFile.h"

#include <string>

namespace zweifisch {

// What an output name stands for, asked before any work is done.
enum class TTargetState {
    tsMissing,    // nothing there: the output is created
    tsExisting,   // a regular file, or a link to one or to nothing: replaced on consent
    tsNotRegular, // a folder, device, FIFO or socket (also behind a link): refused
};
TTargetState InspectTarget(const std::string& target);

// The permission bits a new file copied from a file with SourceMode gets, as
// cp gives them: the source's bits less the umask. Standard input counts as
// 0666.
unsigned NewFileMode(unsigned sourceMode);

// Writes a file's new content and puts it in place in one step.
//
// The output is made in the folder of the file the target name leads to (for
// a symbolic link, the file it names: the link stays; a link in a sticky,
// world-writable folder only where protected_symlinks would follow it, see
// UnfollowableLink), private (0600) and,
// where the file system allows, without any name. It is written only through
// Descriptor(). Commit() puts it on the disk and then gives it the target's
// name, so that readers see either the old or the whole new content. Until
// Commit() succeeds the target is not touched, and the destructor discards
// the output: an error or a cancelled run never loses the old target.
//
// A replaced file of the running user's own keeps its permission bits (less
// set-user-ID, set-group-ID and sticky) and its group; any other file, new or
// replaced, gets NewFileMode and belongs to the running user: ownership is
// never given away. Bits and group are on the file before it has a name.
class TAtomicReplacement {
public:
    // MayReplace: the user agreed to replace what is there. Without it, a
    // name that exists at Commit (also one that appeared during the run)
    // stays, and Commit fails with "Datei NAME ist bereits vorhanden!".
    // Throws TSystemError (faCreate) when the output cannot be made, and the
    // German error for a target that is no regular file or that leads through
    // a link another user planted in a shared folder.
    TAtomicReplacement(std::string target, bool mayReplace, unsigned newFileMode);

    TAtomicReplacement(const TAtomicReplacement&) = delete;
    TAtomicReplacement& operator=(const TAtomicReplacement&) = delete;

    // The output, open for writing.
    int Descriptor() const { return FFile.Descriptor(); }

    // Flushes the output to disk and gives it the target's name. Throws
    // TSystemError; the target then keeps its old content.
    void Commit();

    // Discards the output now (the destructor does it otherwise).
    void Discard() noexcept { FFile.Discard(); }

    // For a signal handler that ends the process: removes a named output
    // still being written, if any. Async-signal-safe.
    static void RemovePendingTemporaryFile() noexcept;

private:
    std::string FTarget;
    bool FMayReplace;
    unsigned FNewFileMode;
    TPrivateFile FFile;
};

} // namespace zweifisch
