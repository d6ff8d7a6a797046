#include "gui/QuitSignals.h"

#include "gui/OperationRunner.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace zweifisch {

namespace {

// A window program on Windows has no console and gets no console events: it
// is asked to end by messages. WM_CLOSE (taskkill, "Task beenden", closing
// from the taskbar) reaches the main window as a close and is handled there,
// as the user's close is. The end of the session (signing out, shutting
// down) leaves no time to ask: on WM_ENDSESSION work under way is cancelled
// and the event loops end. Windows ends the process once the message has
// been answered; the unfinished output, opened to be deleted when its handle
// closes, goes with the process.
class TSessionEndFilter : public QAbstractNativeEventFilter {
public:
    explicit TSessionEndFilter(TOperationRunner& runner) : FRunner(runner) {}

    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                           qintptr* /*result*/) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam != FALSE && !FRunner.IsQuitting()) {
            FRunner.QuitNow();
        }
        return false; // Qt answers the message as it does for every program
    }

private:
    TOperationRunner& FRunner;
};

TSessionEndFilter* Filter = nullptr;

} // namespace

TQuitSignals::TQuitSignals(TOperationRunner& runner) : FRunner(runner) {
    Filter = new TSessionEndFilter(runner);
    QCoreApplication::instance()->installNativeEventFilter(Filter);
}

TQuitSignals::~TQuitSignals() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(Filter);
    }
    delete Filter;
    Filter = nullptr;
}

} // namespace zweifisch
