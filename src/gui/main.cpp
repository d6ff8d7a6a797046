#include "gui/ApplicationIdentity.h"
#include "gui/MainFrmForm.h"
#include "gui/OperationRunner.h"
#include "gui/QuitSignals.h"
#include "gui/Translation.h"
#include "platform/ProcessHardening.h"

#include <QApplication>
#include <QList>
#include <QMessageLogContext>
#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zweifisch {

namespace {

// What Qt says while it connects to the display, held back until it is known
// whether there is one.
QList<std::pair<QtMsgType, QString>>& StartMessages() {
    static QList<std::pair<QtMsgType, QString>> messages;
    return messages;
}

// Without a display Qt ends the program with abort(), a crash to the shell
// (status 134), after several English lines. Instead: one German line and
// status 1.
void StartMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/,
                         const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs("zweifisch: Keine grafische Oberfläche erreichbar: Das Programm braucht eine "
                   "Bildschirmsitzung (DISPLAY oder WAYLAND_DISPLAY).\n",
                   stderr);
        std::_Exit(EXIT_FAILURE);
    }
    StartMessages().append({type, message});
}

} // namespace

} // namespace zweifisch

// The program takes no arguments and reads no settings: it creates the main
// window and runs the event loop until the window closes, "Schliessen" ends
// it, or a signal asks it to end.
int main(int /*argc*/, char* argv[]) {
    using namespace zweifisch;
    HardenProcess();
    // Qt reads options of its own from the arguments (-stylesheet FILE,
    // -reverse, -platform, ...): it gets the program name only.
    static char fallbackName[] = "zweifisch";
    int qtArgumentCount = 1;
    std::array<char*, 2> qtArguments = {argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    const QtMessageHandler previousHandler = qInstallMessageHandler(StartMessageHandler);
    QApplication application(qtArgumentCount, qtArguments.data());
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, message] : std::as_const(StartMessages())) {
        qt_message_output(type, QMessageLogContext(), message);
    }
    StartMessages().clear();
    SetApplicationIdentity();
    InstallGermanQtTranslation(application);
    TMainFrmForm mainForm;
    const TQuitSignals quitSignals(mainForm.OperationRunner());
    mainForm.show();
    return QApplication::exec();
}
