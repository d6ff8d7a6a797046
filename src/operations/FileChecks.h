#pragma once

#include "platform/SystemError.h"

#include <string>
#include <string_view>

namespace zweifisch {

// Small questions about files, asked of the file system by UTF-8 name.

// True when both names lead to one and the same file: the same device and
// inode (on Windows volume serial and file index), so links and other
// spellings of a path are seen through. False when either does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

// The refusal of a name this system cannot hold as typed ("Datei NAME ist
// keine gewöhnliche Datei!" for a device name such as NUL, the text about a
// trailing dot or blank for those, about a name or path too long for the
// file system); empty for a usable name.
// The texts name the file as ShownAs, by default as FileName.
std::u16string NameRefusalText(const std::u16string& fileName, std::u16string_view shownAs = {});

// The same for a name to write to, which must also not end in a path
// separator ("Datei NAME ist ein Verzeichnis!").
std::u16string TargetRefusalText(const std::u16string& fileName, std::u16string_view shownAs = {});

} // namespace zweifisch
