#pragma once

// What of a file the system keeps in its cache (POSIX only).

#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zweifisch {

// How many of the file's pages are in the system's cache; every page when
// that cannot be found out, so that a test expecting few fails.
inline std::size_t CachedPages(const std::string& path) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return static_cast<std::size_t>(-1);
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    std::vector<unsigned char> resident((size + page - 1) / page);
    const bool known = mapped != MAP_FAILED && ::mincore(mapped, size, resident.data()) == 0;
    if (mapped != MAP_FAILED) {
        ::munmap(mapped, size);
    }
    std::size_t cached = 0;
    for (unsigned char state : resident) {
        cached += state & 1U;
    }
    return known ? cached : resident.size();
}

} // namespace zweifisch
