#include "platform/FileSystem.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <unistd.h>

namespace zweifisch {

// An empty name answers false with no system call; otherwise unlink decides.
bool RemoveFile(const std::u16string& fileName) {
    return !fileName.empty() && ::unlink(ToUtf8(fileName).c_str()) == 0;
}

} // namespace zweifisch
