/*
 * Adapts the platform's path functions, which work on std::u16string, to QString for the page
 * fields, and builds new names from the parts. Each part function converts to UTF-16, splits with
 * the platform's path grammar and converts back.
 */
#include "gui/FileNames.h"

#include "gui/TextTrim.h"
#include "platform/Paths.h"

#include <QLocale>

namespace zweifisch {

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

QString FolderPart(const QString& path) {
    return ToQString(FolderPart(path.toStdU16String()));
}

QString FileNamePart(const QString& path) {
    return ToQString(LeafName(path.toStdU16String()));
}

QString ExtensionPart(const QString& path) {
    return ToQString(ExtensionOf(path.toStdU16String()));
}

QString DerivedOutputName(const QString& path, const QString& word) {
    // The folder as typed, separator included, so that a drive's current
    // folder ("C:name") stays what it was.
    const QString folder = ToQString(FolderPrefix(path.toStdU16String()));
    const QString name = FileNamePart(path);
    const QString extension = ExtensionPart(name);
    // The base is the name without its extension, so "Bericht" with no dot and "Decrypted" gives
    // "Bericht-Decrypted".
    const QString base = name.left(name.size() - extension.size());
    return folder + base + u'-' + word + extension;
}

QString ReplaceExtension(const QString& text, const QString& extension) {
    const QString name = TrimControls(text);
    // The trimmed name begins after any leading blanks, so its first match in Text marks where it
    // starts: "  a.txt\n" with ".pdf" gives start 2 and nameEnd 1, and so "  a.pdf\n".
    const qsizetype start = name.isEmpty() ? text.size() : text.indexOf(name);
    const qsizetype nameEnd = name.size() - ExtensionPart(name).size();
    return text.left(start) + name.left(nameEnd) + extension + text.mid(start + name.size());
}

bool ExtensionsDiffer(const QString& first, const QString& second) {
    const QLocale locale = QLocale::system();
    return locale.toUpper(first) != locale.toUpper(second);
}

} // namespace zweifisch
