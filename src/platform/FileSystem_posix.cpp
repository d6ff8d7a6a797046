#include "platform/FileSystem.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <unistd.h>

bool RemoveFile(const std::u16string& fileName) {
    return !fileName.empty() && ::unlink(ToUtf8(fileName).c_str()) == 0;
}

bool RenameFile(const std::u16string& oldName, const std::u16string& newName) {
    return std::rename(ToUtf8(oldName).c_str(), ToUtf8(newName).c_str()) == 0;
}
