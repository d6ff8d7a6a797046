#include "gui/FileNames.h"

#include "gui/TextTrim.h"

#include <QLocale>

namespace {

constexpr QChar Delimiter = u'/';

// Index of the extension's dot within Path, or -1 when it has none.
qsizetype ExtensionIndex(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(Delimiter) ? dot : -1;
}

} // namespace

QString FolderPart(const QString& path) {
    const qsizetype delimiter = path.lastIndexOf(Delimiter);
    if (delimiter < 0) {
        return {};
    }
    if (delimiter == 0) {
        return QString(Delimiter);
    }
    return path.left(delimiter);
}

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(Delimiter) + 1);
}

QString ExtensionPart(const QString& path) {
    const qsizetype dot = ExtensionIndex(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString DerivedOutputName(const QString& path, const QString& word) {
    QString folder = FolderPart(path);
    if (!folder.isEmpty() && !folder.endsWith(Delimiter)) {
        folder += Delimiter;
    }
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
