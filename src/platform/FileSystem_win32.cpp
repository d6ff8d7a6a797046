#include "platform/FileSystem.h"

#include <windows.h>

namespace {

const wchar_t* Wide(const std::u16string& name) {
    return reinterpret_cast<const wchar_t*>(name.c_str());
}

} // namespace

bool RemoveFile(const std::u16string& fileName) {
    return !fileName.empty() && ::DeleteFileW(Wide(fileName)) != 0;
}

bool RenameFile(const std::u16string& oldName, const std::u16string& newName) {
    return ::MoveFileExW(Wide(oldName), Wide(newName),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
