#pragma once

class QCoreApplication;

namespace zweifisch {

// Installs Qt's own German texts so that standard dialog buttons read "Ja",
// "Nein", "OK" whatever the user's locale. Returns false when the translation
// file is missing; the program then runs with Qt's English button texts.
bool InstallGermanQtTranslation(QCoreApplication& application);

} // namespace zweifisch
