#pragma once

#include <string>

// A file name as the file system takes it: the text in UTF-8. An unpaired
// surrogate becomes U+FFFD.
std::string FileNameToUtf8(std::u16string_view name);
