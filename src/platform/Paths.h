#pragma once

#include <string>

// How the system spells paths: where a path's folder part ends, and which
// names it cannot hold. Written for any character type, so that UTF-8 and
// UTF-16 names are split alike.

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

// The folder a path's entry is in, as a path of its own: "." for a name in
// the current folder, "/" for one in the root (and on Windows "C:\" for one
// in a drive's root, "C:" for one in a drive's current folder).
template <typename Char> std::basic_string<Char> FolderOf(const std::basic_string<Char>& path) {
    std::basic_string<Char> prefix = FolderPrefix(path);
    if (prefix.empty()) {
        return {static_cast<Char>('.')};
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

// The last part of a path: what follows its folder part.
template <typename Char> std::basic_string<Char> LeafName(const std::basic_string<Char>& path) {
    return path.substr(FolderPrefixLength(path));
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
