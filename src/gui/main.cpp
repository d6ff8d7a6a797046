#include "gui/MainFrmForm.h"
#include "gui/OperationRunner.h"
#include "gui/QuitSignals.h"
#include "gui/Translation.h"

#include <QApplication>

// The program takes no arguments and reads no settings: it creates the main
// window and runs the event loop until the window closes, "Schliessen" ends
// it, or a signal asks it to end.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    InstallGermanQtTranslation(application);
    TMainFrmForm mainForm;
    const TQuitSignals quitSignals(*mainForm.OperationRunner);
    mainForm.show();
    return QApplication::exec();
}
