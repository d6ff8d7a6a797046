/*
 * Builds the German messages of the file operations by joining fixed phrases with names and
 * reasons exactly as given. SystemErrorText turns a TSystemReason into a short phrase. The texts
 * about unreadable, unwritable or unreplaceable files, about a folder that takes no new file, and
 * about the standard streams append that phrase after a colon. The other texts depend only on a
 * name, an extension or nothing at all.
 */
#include "operations/OperationTexts.h"

#include "platform/TextEncoding.h"

#include <string>

namespace zweifisch {

std::u16string MissingFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" existiert nicht!";
}

std::u16string ReplaceTargetText(const std::u16string& fileName) {
    // The two CRLF pairs leave one empty line between the statement and the question.
    return u"Datei " + fileName + u" ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?";
}

std::u16string SameFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist zugleich Quelle und Ziel!";
}

std::u16string SystemErrorText(const TSystemReason& reason) {
    // Every enumerator has a case here, and a Kind outside the enumerators also falls through to
    // the numbered fallback below.
    switch (reason.Kind) {
    case TSystemErrorKind::seAccessDenied:
        return u"Zugriff verweigert";
    case TSystemErrorKind::seNotFound:
        return u"Datei oder Verzeichnis nicht gefunden";
    case TSystemErrorKind::seNotDirectory:
        return u"ist kein Verzeichnis";
    case TSystemErrorKind::seIsDirectory:
        return u"ist ein Verzeichnis";
    case TSystemErrorKind::seNoSpace:
        return u"kein Speicherplatz mehr auf dem Datenträger";
    case TSystemErrorKind::seQuotaExceeded:
        return u"Speicherkontingent erschöpft";
    case TSystemErrorKind::seTooLarge:
        return u"Datei zu groß";
    case TSystemErrorKind::seReadOnly:
        return u"Datenträger ist schreibgeschützt";
    case TSystemErrorKind::seIo:
        return u"Ein-/Ausgabefehler";
    case TSystemErrorKind::seCrossDevice:
        return u"Ziel liegt auf einem anderen Datenträger";
    case TSystemErrorKind::seBusy:
        return u"Datei wird gerade benutzt";
    case TSystemErrorKind::seNameTooLong:
        return u"Name zu lang";
    case TSystemErrorKind::seLinkLoop:
        return u"zu viele symbolische Links hintereinander";
    case TSystemErrorKind::seInvalidName:
        return u"ungültiger Dateiname";
    // These three kinds have no phrase of their own and fall through to the system number.
    case TSystemErrorKind::seNone:
    case TSystemErrorKind::seExists:
    case TSystemErrorKind::seOther:
        break;
    }
    // The system's own text would be English; its number lets a reader look
    // it up.
    return u"Systemfehler " + FromUtf8(std::to_string(reason.Native));
}

// For a denied access the result is "Datei a.txt kann nicht gelesen werden: Zugriff verweigert".
std::u16string UnreadableFileText(const std::u16string& fileName, const TSystemReason& error) {
    return u"Datei " + fileName + u" kann nicht gelesen werden: " + SystemErrorText(error);
}

// Names the folder rather than a file, because the failure lies in creating a file there.
std::u16string NoNewFileInFolderText(const std::u16string& folder, const TSystemReason& error) {
    return u"Im Verzeichnis " + folder + u" kann keine Datei angelegt werden: " +
           SystemErrorText(error);
}

std::u16string UnwritableFileText(const std::u16string& fileName, const TSystemReason& error) {
    return u"Datei " + fileName + u" kann nicht geschrieben werden: " + SystemErrorText(error);
}

std::u16string UnreplaceableFileText(const std::u16string& fileName, const TSystemReason& error) {
    return u"Datei " + fileName + u" kann nicht ersetzt werden: " + SystemErrorText(error);
}

// CheckLength in the file operations uses this text when the output's size differs from the length
// the format fixes.
std::u16string IncompleteFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" wurde nicht vollständig geschrieben!";
}

// Takes no argument, so every cancelled run shows the same text.
std::u16string CancelledText() {
    return u"Der Vorgang wurde abgebrochen.";
}

std::u16string NotRegularFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist keine gewöhnliche Datei!";
}

std::u16string TrailingDotOrBlankText(const std::u16string& fileName) {
    return u"Datei " + fileName +
           u" hat einen unzulässigen Namen (Punkt oder Leerzeichen am Ende)!";
}

// Names the link itself, as passed in, not the file it points to.
std::u16string ForeignLinkText(const std::u16string& linkName) {
    return u"Datei " + linkName +
           u" ist ein symbolischer Link eines anderen Benutzers in einem gemeinsam "
           u"beschreibbaren Verzeichnis und wird nicht verfolgt!";
}

std::u16string NameTooLongText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" hat einen Namensteil, der für das Dateisystem zu lang ist!";
}

std::u16string PathTooLongText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" hat einen Pfad, der für das System zu lang ist!";
}

std::u16string SourceChangedText(const std::u16string& fileName) {
    return u"Datei " + fileName +
           u" wurde während des Vorgangs verändert! Es wurde nichts geschrieben.";
}

std::u16string DirectoryText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist ein Verzeichnis!";
}

// The first sentence of ReplaceTargetText without its question, for a target that is not to be
// replaced.
std::u16string ExistingTargetText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist bereits vorhanden!";
}

std::u16string EmptyPasswordText() {
    return u"Ein leeres Kennwort ist nicht zulässig!";
}

std::u16string StandardInputUnreadableText(const TSystemReason& error) {
    return u"die Standardeingabe kann nicht gelesen werden: " + SystemErrorText(error);
}

std::u16string StandardOutputUnwritableText(const TSystemReason& error) {
    return u"die Standardausgabe kann nicht geschrieben werden: " + SystemErrorText(error);
}

std::u16string StandardStreamsSameFileText() {
    return u"die Standardausgabe ist zugleich die Standardeingabe";
}

// The diagnostic is converted with FromUtf8, so a std::string holding UTF-8 keeps its characters.
std::u16string InternalErrorText(const std::string& diagnostic) {
    return u"Interner Fehler: " + FromUtf8(diagnostic);
}

// The extension goes in as given, dot included: ".pdf" gives "wie eine .pdf-Datei aus".
std::u16string ImplausibleContentText(const std::u16string& extension) {
    return u"Der entschlüsselte Inhalt sieht nicht wie eine " + extension +
           u"-Datei aus. Vermutlich ist das Kennwort falsch.\r\n\r\nTrotzdem entschlüsseln?";
}

} // namespace zweifisch
