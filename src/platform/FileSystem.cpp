#include "platform/FileSystem.h"

#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <unistd.h>

bool FileExists(const std::u16string& fileName) {
    const TFileStatus status = StatPath(ToUtf8(fileName));
    return status.Exists() && !status.IsDirectory;
}

bool DirectoryExists(const std::u16string& directoryName) {
    const TFileStatus status = StatPath(ToUtf8(directoryName));
    return status.Exists() && status.IsDirectory;
}

std::int64_t FileSize(const std::u16string& fileName) {
    const TFileStatus status = StatPath(ToUtf8(fileName));
    return status.Exists() && !status.IsDirectory ? status.Size : 0;
}

bool DeleteFile(const std::u16string& fileName) {
    return !fileName.empty() && ::unlink(ToUtf8(fileName).c_str()) == 0;
}

bool RenameFile(const std::u16string& oldName, const std::u16string& newName) {
    return std::rename(ToUtf8(oldName).c_str(), ToUtf8(newName).c_str()) == 0;
}
