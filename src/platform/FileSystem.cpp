#include "platform/FileSystem.h"

#include "platform/PosixFiles.h"
#include "platform/TextEncoding.h"

namespace zweifisch {

// Each query stats the UTF-8 form of the name. A failed stat is not an existing entry, so the
// answer is false, or 0 for FileSize.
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

} // namespace zweifisch
