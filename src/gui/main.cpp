#include "gui/ApplicationIdentity.h"
#include "gui/MainFrmForm.h"
#include "gui/Translation.h"

#include <QApplication>

// The program takes no arguments and reads no settings: it creates the main
// window and runs the event loop until the window closes or "Schliessen" ends it.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetApplicationIdentity();
    InstallGermanQtTranslation(application);
    TMainFrmForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
