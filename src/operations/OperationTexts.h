#pragma once

#include "platform/SystemError.h"

#include <string>

namespace zweifisch {

// The German texts that the file operations show. File names are inserted
// exactly as given: no quotes, no trimming.

// "Datei NAME existiert nicht!"
std::u16string MissingFileText(const std::u16string& fileName);

// "Datei NAME ist bereits vorhanden!", two line breaks, "Datei im Ziel ersetzen?"
std::u16string ReplaceTargetText(const std::u16string& fileName);

// "Datei NAME ist zugleich Quelle und Ziel!"
std::u16string SameFileText(const std::u16string& fileName);

// Why a system call failed, in German: a text of its own for the common
// cases, "Systemfehler NUMBER" for the rest.
std::u16string SystemErrorText(const TSystemReason& reason);

// "Datei NAME kann nicht gelesen werden: REASON"
std::u16string UnreadableFileText(const std::u16string& fileName, const TSystemReason& error);

// "Im Verzeichnis FOLDER kann keine Datei angelegt werden: REASON"
std::u16string NoNewFileInFolderText(const std::u16string& folder, const TSystemReason& error);

// "Datei NAME kann nicht geschrieben werden: REASON"
std::u16string UnwritableFileText(const std::u16string& fileName, const TSystemReason& error);

// "Datei NAME kann nicht ersetzt werden: REASON"
std::u16string UnreplaceableFileText(const std::u16string& fileName, const TSystemReason& error);

// "Datei NAME wurde nicht vollständig geschrieben!"
std::u16string IncompleteFileText(const std::u16string& fileName);

// "Der Vorgang wurde abgebrochen."
std::u16string CancelledText();

// "Datei NAME ist keine gewöhnliche Datei!"
std::u16string NotRegularFileText(const std::u16string& fileName);

// "Datei LINK ist ein symbolischer Link eines anderen Benutzers in einem
// gemeinsam beschreibbaren Verzeichnis und wird nicht verfolgt!"
std::u16string ForeignLinkText(const std::u16string& linkName);

// "Datei NAME hat einen unzulässigen Namen (Punkt oder Leerzeichen am Ende)!"
std::u16string TrailingDotOrBlankText(const std::u16string& fileName);

// "Datei NAME hat einen Namensteil, der für das Dateisystem zu lang ist!"
std::u16string NameTooLongText(const std::u16string& fileName);

// "Datei NAME hat einen Pfad, der für das System zu lang ist!"
std::u16string PathTooLongText(const std::u16string& fileName);

// "Datei NAME wurde während des Vorgangs verändert! Es wurde nichts geschrieben."
std::u16string SourceChangedText(const std::u16string& fileName);

// "Datei NAME ist ein Verzeichnis!"
std::u16string DirectoryText(const std::u16string& fileName);

// "Datei NAME ist bereits vorhanden!"
std::u16string ExistingTargetText(const std::u16string& fileName);

// "Ein leeres Kennwort ist nicht zulässig!"
std::u16string EmptyPasswordText();

// The standard streams appear only on the command line, whose messages
// follow its name: they start in lower case.

// "die Standardeingabe kann nicht gelesen werden: REASON"
std::u16string StandardInputUnreadableText(const TSystemReason& error);

// "die Standardausgabe kann nicht geschrieben werden: REASON"
std::u16string StandardOutputUnwritableText(const TSystemReason& error);

// "die Standardausgabe ist zugleich die Standardeingabe"
std::u16string StandardStreamsSameFileText();

// "Interner Fehler: " and the English diagnostic text.
std::u16string InternalErrorText(const std::string& diagnostic);

// "Der entschlüsselte Inhalt sieht nicht wie eine EXT-Datei aus. Vermutlich ist
// das Kennwort falsch.", two line breaks, "Trotzdem entschlüsseln?"
std::u16string ImplausibleContentText(const std::u16string& extension);

} // namespace zweifisch
