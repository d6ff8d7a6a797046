/*
 * Builds the German file-operation messages by joining fixed text around the given name; the
 * replace prompt breaks lines with CRLF pairs.
 */
#include "app/operations/OperationTexts.h"

std::u16string MissingFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" existiert nicht!";
}

std::u16string ReplaceTargetText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?";
}

std::u16string SameFileText(const std::u16string& fileName) {
    return u"Datei " + fileName + u" ist zugleich Quelle und Ziel!";
}
