#include "platform/FileSystem.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::u16string& fileName) {
    struct stat info {};
    return !fileName.empty() && ::stat(ToUtf8(fileName).c_str(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::u16string& directoryName) {
    struct stat info {};
    return !directoryName.empty() && ::stat(ToUtf8(directoryName).c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode);
}

bool DeleteFile(const std::u16string& fileName) {
    return !fileName.empty() && ::unlink(ToUtf8(fileName).c_str()) == 0;
}

bool RenameFile(const std::u16string& oldName, const std::u16string& newName) {
    return std::rename(ToUtf8(oldName).c_str(), ToUtf8(newName).c_str()) == 0;
}
