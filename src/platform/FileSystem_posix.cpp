#include "platform/FileSystem.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <unistd.h>

bool RemoveFile(const std::u16string& fileName) {
    return !fileName.empty() && ::unlink(ToUtf8(fileName).c_str()) == 0;
}
