#pragma once

#include <cstdint>
#include <string>

namespace zweifisch {

// File-system queries and changes. Names are UTF-16 and reach the system as
// UTF-8. None of them raises: they answer false when the answer is no or the
// system refuses.

// True for an existing entry that is not a folder.
bool FileExists(const std::u16string& fileName);
bool DirectoryExists(const std::u16string& directoryName);
// The size of an existing file that is not a folder; 0 for anything else.
std::int64_t FileSize(const std::u16string& fileName);
// Removes a file; true when it is gone now because of this call. (Not
// DeleteFile: windows.h makes that name a macro.)
bool RemoveFile(const std::u16string& fileName);

} // namespace zweifisch
