#include "gui/FileNames.h"

#include "gui/TextTrim.h"
#include "platform/Paths.h"

#include <QLocale>

namespace {

// The length of Path's folder part with its trailing separator, as the
// system spells paths (on Windows also "\", drive letters and UNC names).
qsizetype FolderPrefixSize(const QString& path) {
    return static_cast<qsizetype>(FolderPrefixLength(path.toStdU16String()));
}

// Index of the extension's dot within Path, or -1 when it has none.
qsizetype ExtensionIndex(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= FolderPrefixSize(path) ? dot : -1;
}

} // namespace

QString FolderPart(const QString& path) {
    const std::u16string text = path.toStdU16String();
    if (FolderPrefixLength(text) == 0) {
        return {};
    }
    return QString::fromStdU16String(FolderOf(text));
}

QString FileNamePart(const QString& path) {
    return path.mid(FolderPrefixSize(path));
}

QString ExtensionPart(const QString& path) {
    const qsizetype dot = ExtensionIndex(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString DerivedOutputName(const QString& path, const QString& word) {
    // The folder as typed, separators and drive included.
    const QString folder = path.left(FolderPrefixSize(path));
    const QString name = FileNamePart(path);
    const QString extension = ExtensionPart(name);
    const QString base = name.left(name.size() - extension.size());
    return folder + base + u'-' + word + extension;
}

QString ReplaceExtension(const QString& text, const QString& extension) {
    const QString name = TrimControls(text);
    const qsizetype start = name.isEmpty() ? text.size() : text.indexOf(name);
    const qsizetype dot = ExtensionIndex(name);
    const qsizetype nameEnd = dot < 0 ? name.size() : dot;
    return text.left(start) + name.left(nameEnd) + extension + text.mid(start + name.size());
}

bool ExtensionsDiffer(const QString& first, const QString& second) {
    const QLocale locale = QLocale::system();
    return locale.toUpper(first) != locale.toUpper(second);
}
