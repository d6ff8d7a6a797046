#pragma once

#include <string>

// The German texts that the file operations show. File names are inserted
// exactly as given: no quotes, no trimming.

// "Datei NAME existiert nicht!"
std::u16string MissingFileText(const std::u16string& fileName);

// "Datei NAME ist bereits vorhanden!", two line breaks, "Datei im Ziel ersetzen?"
std::u16string ReplaceTargetText(const std::u16string& fileName);

// "Datei NAME ist zugleich Quelle und Ziel!"
std::u16string SameFileText(const std::u16string& fileName);
