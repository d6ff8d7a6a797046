#include "gui/ApplicationIdentity.h"
#include "gui/MainFrmForm.h"
#include "gui/OperationRunner.h"
#include "gui/QuitSignals.h"
#include "gui/Translation.h"
#include "platform/ProcessHardening.h"

#include <QApplication>

#include <array>

// The program takes no arguments and reads no settings: it creates the main
// window and runs the event loop until the window closes, "Schliessen" ends
// it, or a signal asks it to end.
int main(int /*argc*/, char* argv[]) {
    HardenProcess();
    // Qt reads options of its own from the arguments (-stylesheet FILE,
    // -reverse, -platform, ...): it gets the program name only.
    static char fallbackName[] = "zweifisch";
    int qtArgumentCount = 1;
    std::array<char*, 2> qtArguments = {argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgumentCount, qtArguments.data());
    SetApplicationIdentity();
    InstallGermanQtTranslation(application);
    TMainFrmForm mainForm;
    const TQuitSignals quitSignals(mainForm.OperationRunner());
    mainForm.show();
    return QApplication::exec();
}
