#include "platform/FileSystem.h"

#include <windows.h>

namespace zweifisch {

namespace {

// On Windows wchar_t is UTF-16, so the name reaches DeleteFileW without conversion.
const wchar_t* Wide(const std::u16string& name) {
    return reinterpret_cast<const wchar_t*>(name.c_str());
}

} // namespace

bool RemoveFile(const std::u16string& fileName) {
    return !fileName.empty() && ::DeleteFileW(Wide(fileName)) != 0;
}

} // namespace zweifisch
