#include "app/Translation.h"

#include <QApplication>
#include <QMainWindow>

// The program takes no arguments and reads no settings: it creates the main
// window and runs the event loop until the window closes or "Schliessen" ends it.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    InstallGermanQtTranslation(application);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Datei verschlüsseln und entschlüsseln"));
    window.show();
    return QApplication::exec();
}
