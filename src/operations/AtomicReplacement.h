#pragma once

#include <string>

// Writes a file's new content beside it and puts it in place in one step.
//
// The constructor reserves a fresh temporary file in the target's folder,
// created as any new file would be (mode 0666 less the umask). The caller
// fills it by name; Commit() then flushes it to disk and renames it over the
// target, so that readers see either the old or the whole new content. Until
// Commit() succeeds the target is not touched, and the destructor removes the
// temporary file: an error or a cancelled run never loses the old target.
class AtomicReplacement {
public:
    explicit AtomicReplacement(std::string target);
    ~AtomicReplacement();

    AtomicReplacement(const AtomicReplacement&) = delete;
    AtomicReplacement& operator=(const AtomicReplacement&) = delete;

    // Full path of the temporary file: the target's folder part as spelled in
    // the target's name, followed by TemporaryLeafName().
    const std::string& TemporaryName() const { return FTemporaryName; }
    // The temporary file's own name, plain ASCII.
    const std::string& TemporaryLeafName() const { return FTemporaryLeafName; }
    // The temporary file, open for writing.
    int Descriptor() const { return FDescriptor; }

    // Flushes the temporary file, renames it over the target and flushes the
    // folder. Throws Exception when the data cannot be made durable or the
    // rename fails; the target then keeps its old content.
    void Commit();

    // Removes the temporary file now (the destructor does it otherwise).
    void Discard() noexcept;

    // For a signal handler that ends the process: removes the temporary file
    // of the replacement still in progress, if any. Async-signal-safe.
    static void RemovePendingTemporaryFile() noexcept;

private:
    std::string FTarget;
    std::string FTemporaryName;
    std::string FTemporaryLeafName;
    int FDescriptor = -1;
    bool FPending = false;
};
