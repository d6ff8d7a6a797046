#include "operations/OperationTexts.h"

#include "platform/TextEncoding.h"

#include <cerrno>
#include <cstring>

std::u16string MissingFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" existiert nicht!";
}

std::u16string ReplaceTargetText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?";
}

std::u16string SameFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist zugleich Quelle und Ziel!";
}

std::u16string SystemErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return u"Zugriff verweigert";
    case ENOENT:
        return u"Datei oder Verzeichnis nicht gefunden";
    case ENOTDIR:
        return u"ist kein Verzeichnis";
    case EISDIR:
        return u"ist ein Verzeichnis";
    case ENOSPC:
        return u"kein Speicherplatz mehr auf dem Datenträger";
    case EDQUOT:
        return u"Speicherkontingent erschöpft";
    case EFBIG:
        return u"Datei zu groß";
    case EROFS:
        return u"Datenträger ist schreibgeschützt";
    case EIO:
        return u"Ein-/Ausgabefehler";
    case EXDEV:
        return u"Ziel liegt auf einem anderen Datenträger";
    case EBUSY:
    case ETXTBSY:
        return u"Datei wird gerade benutzt";
    case ENAMETOOLONG:
        return u"Name zu lang";
    case ELOOP:
        return u"zu viele symbolische Links hintereinander";
    default:
        return FromUtf8(std::strerror(error));
    }
}

std::u16string UnreadableFileText(const std::u16string& fileName, int error) {
    return u"Datei " + fileName + u" kann nicht gelesen werden: " + SystemErrorText(error);
}

std::u16string NoNewFileInFolderText(const std::u16string& folder, int error) {
    return u"Im Verzeichnis " + folder + u" kann keine Datei angelegt werden: " +
           SystemErrorText(error);
}

std::u16string UnwritableFileText(const std::u16string& fileName, int error) {
    return u"Datei " + fileName + u" kann nicht geschrieben werden: " + SystemErrorText(error);
}

std::u16string UnreplaceableFileText(const std::u16string& fileName, int error) {
    return u"Datei " + fileName + u" kann nicht ersetzt werden: " + SystemErrorText(error);
}

std::u16string IncompleteFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" wurde nicht vollständig geschrieben!";
}

std::u16string CancelledText() {
    return u"Der Vorgang wurde abgebrochen.";
}

std::u16string NotRegularFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist keine gewöhnliche Datei!";
}

std::u16string DirectoryText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist ein Verzeichnis!";
}

std::u16string ExistingTargetText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist bereits vorhanden!";
}

std::u16string InternalErrorText(const std::string& diagnostic) {
    return u"Interner Fehler: " + FromUtf8(diagnostic);
}

std::u16string ImplausibleContentText(const std::u16string& extension) {
    return u"Der entschlüsselte Inhalt sieht nicht wie eine " + extension +
           u"-Datei aus. Vermutlich ist das Kennwort falsch.\r\n\r\nTrotzdem entschlüsseln?";
}
