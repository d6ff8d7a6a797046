#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

// The few system calls the program makes on files, each written once: the
// retry when a signal interrupts a call, whole reads and writes, and stat
// with its error kept. Failures come back as errno values, never as
// exceptions, so that each caller words them for its own audience.

// Calls call() again for as long as it fails with EINTR; returns its result.
template <typename Call> auto RetryInterrupted(Call call) {
    for (;;) {
        auto result = call();
        if (!(result < 0 && errno == EINTR)) {
            return result;
        }
    }
}

// One read(2): the bytes read, 0 at the end, or -1 with errno set.
std::int64_t ReadSome(int descriptor, void* buffer, std::size_t count) noexcept;
// Reads until count bytes are in or the end is reached: the bytes read, or
// -1 with errno set.
std::int64_t ReadFully(int descriptor, void* buffer, std::size_t count) noexcept;
// Writes all count bytes, going on after short writes: true, or false with
// errno set.
bool WriteFully(int descriptor, const void* data, std::size_t count) noexcept;

// What stat(2) tells of an entry. Error is 0 when the system answered, else
// its errno (ENOENT when nothing is there); the other fields are then empty.
struct TFileStatus {
    int Error = 0;
    bool IsDirectory = false;
    bool IsRegular = false;
    std::int64_t Size = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    [[nodiscard]] bool Exists() const { return Error == 0; }
    // The same entry, seen through links and other spellings of its path.
    [[nodiscard]] bool SameEntryAs(const TFileStatus& other) const {
        return Exists() && other.Exists() && Device == other.Device && Inode == other.Inode;
    }
};

// Follows symbolic links.
TFileStatus StatPath(const std::string& utf8Path) noexcept;
TFileStatus StatDescriptor(int descriptor) noexcept;

// The folder part of a path as spelled there, with its trailing slash; empty
// for a name in the current folder.
template <typename Char> std::basic_string<Char> FolderPrefix(const std::basic_string<Char>& path) {
    const auto slash = path.rfind(static_cast<Char>('/'));
    return slash == std::basic_string<Char>::npos ? std::basic_string<Char>()
                                                  : path.substr(0, slash + 1);
}

// The folder a path's entry is in, as a path of its own: "." for a name in
// the current folder, "/" for one in the root.
template <typename Char> std::basic_string<Char> FolderOf(const std::basic_string<Char>& path) {
    std::basic_string<Char> prefix = FolderPrefix(path);
    if (prefix.empty()) {
        return {static_cast<Char>('.')};
    }
    if (prefix.size() > 1) {
        prefix.pop_back();
    }
    return prefix;
}
