#pragma once

#include <QString>

namespace zweifisch {

// Parts of a path as the page fields use them, split by the platform's one
// path grammar (src/platform/Paths.h): "/" everywhere, and on Windows also
// "\", drive letters and UNC names.

// The folder part without the separator after it; the root itself for a path
// directly under the root; empty when there is none.
QString FolderPart(const QString& path);

// The part after the folder part (the whole path without one).
QString FileNamePart(const QString& path);

// From the last "." of the file name part to its end, the dot included;
// empty when the file name part has no dot.
QString ExtensionPart(const QString& path);

// The name proposed for the output of Path: its folder, its file name without
// the extension, "-", Word and the extension. "/a/Bericht.pdf" with "Crypted"
// gives "/a/Bericht-Crypted.pdf". A name without folder stays without folder.
QString DerivedOutputName(const QString& path, const QString& word);

// Text with its extension replaced by Extension: appended to a name without
// one, removed when Extension is empty. Blanks and control characters around
// the name stay where they are.
QString ReplaceExtension(const QString& text, const QString& extension);

// Whether two extensions differ once both are upper-cased by the user's locale.
bool ExtensionsDiffer(const QString& first, const QString& second);

} // namespace zweifisch
