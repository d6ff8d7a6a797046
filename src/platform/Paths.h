#pragma once

#include <string>

namespace zweifisch {

// The one path grammar of the program: how this system spells paths (its
// separators, drive letters and UNC names on Windows), where a path's folder
// part ends, what its leaf and extension are, and which names it cannot
// hold. Written for any character type, so that UTF-8 and UTF-16 names are
// split alike.

// True for a character that separates folders: '/' everywhere, and '\' on
// Windows.
template <typename Char> constexpr bool IsPathSeparator(Char c) {
#ifdef _WIN32
    return c == static_cast<Char>('/') || c == static_cast<Char>('\\');
#else
    return c == static_cast<Char>('/');
#endif
}

// The length of the folder part of Path, with its trailing separator: up to
// the last separator, or on Windows past a drive ("C:name"). 0 for a name in
// the current folder.
template <typename Char> std::size_t FolderPrefixLength(const std::basic_string<Char>& path) {
    for (std::size_t at = path.size(); at > 0; --at) {
        if (IsPathSeparator(path[at - 1])) {
            return at;
        }
    }
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == static_cast<Char>(':')) {
        return 2;
    }
#endif
    return 0;
}

// The folder part of a path as spelled there, with its trailing separator;
// empty for a name in the current folder.
template <typename Char> std::basic_string<Char> FolderPrefix(const std::basic_string<Char>& path) {
    return path.substr(0, FolderPrefixLength(path));
}

// The folder a path's entry is in as typed, without the separator after it;
// a root keeps it ("/", and on Windows "C:\\" or "C:" for a drive's current
// folder). Empty for a name in the current folder.
template <typename Char> std::basic_string<Char> FolderPart(const std::basic_string<Char>& path) {
    std::basic_string<Char> prefix = FolderPrefix(path);
    if (prefix.empty()) {
        return prefix;
    }
    // A root keeps its separator: without it, it would name another folder.
    bool isRoot = prefix.size() == 1;
#ifdef _WIN32
    const bool hasDrive = prefix.size() >= 2 && prefix[1] == static_cast<Char>(':');
    isRoot = isRoot || (hasDrive && prefix.size() <= 3);
#endif
    if (!isRoot) {
        prefix.pop_back();
    }
    return prefix;
}

// The folder a path's entry is in, as a path of its own: FolderPart, or "."
// for a name in the current folder.
template <typename Char> std::basic_string<Char> FolderOf(const std::basic_string<Char>& path) {
    std::basic_string<Char> folder = FolderPart(path);
    if (folder.empty()) {
        folder = {static_cast<Char>('.')};
    }
    return folder;
}

// The last part of a path: what follows its folder part.
template <typename Char> std::basic_string<Char> LeafName(const std::basic_string<Char>& path) {
    return path.substr(FolderPrefixLength(path));
}

// The extension of a path's leaf with its dot: from the leaf's last dot on
// (".pdf" of "a.b/c.pdf", "." of "name.", ".profile" of ".profile"); empty
// when the leaf has no dot.
template <typename Char> std::basic_string<Char> ExtensionOf(const std::basic_string<Char>& path) {
    const std::size_t leaf = FolderPrefixLength(path);
    const std::size_t dot = path.rfind(static_cast<Char>('.'));
    if (dot == std::basic_string<Char>::npos || dot < leaf) {
        return {};
    }
    return path.substr(dot);
}

// Why the system cannot hold a name as it is typed.
enum class TNameProblem {
    npNone,
    npTrailingDotOrBlank, // Windows would drop the dots and blanks: another file
    npDeviceName,         // CON, NUL, COM1, LPT1, ... (also with an extension)
    npComponentTooLong,   // one folder or file name is longer than the file system allows
    npPathTooLong,        // the whole path is longer than the system takes
};

// What Windows makes of the last part of Path (the rules, on any system).
TNameProblem WindowsNameProblem(const std::string& utf8Path);

// Whether Path fits this system's limits: each of its names at most 255
// bytes on POSIX systems (the folder's own limit where the folder exists),
// 255 UTF-16 units on Windows; the whole path shorter than PATH_MAX bytes,
// on Windows than 32767 UTF-16 units (the long form the file functions use).
TNameProblem NameLengthProblem(const std::string& utf8Path);

// What this system makes of Path: on Windows its rules for names, and on
// every system the length limits.
inline TNameProblem NameProblem(const std::string& utf8Path) {
#ifdef _WIN32
    if (const TNameProblem problem = WindowsNameProblem(utf8Path);
        problem != TNameProblem::npNone) {
        return problem;
    }
#endif
    return NameLengthProblem(utf8Path);
}

} // namespace zweifisch
