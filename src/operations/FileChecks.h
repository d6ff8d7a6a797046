#pragma once

#include <string>

// Small questions about files, asked of the file system by UTF-8 name.

// True when Name names an existing file that is not a folder; symbolic links
// are followed.
bool IsExistingFile(const std::string& name);

// True when both names lead to one and the same file: the same device and
// inode, so links and other spellings of a path are seen through. False when
// either does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

// 0 when Name can be opened for reading, else the errno of the failed open.
int ReadabilityError(const std::string& name);
