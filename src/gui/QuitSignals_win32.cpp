#include "gui/QuitSignals.h"

#include "gui/OperationRunner.h"
#include "operations/AtomicReplacement.h"

#include <QMetaObject>

#include <atomic>
#include <windows.h>

namespace zweifisch {

namespace {

// What the handler may touch: the runner, reached through a queued call into
// its own thread, and the token of the work under way. Windows runs console
// control handlers on a thread of their own, so no pipe is needed to wake
// the event loop.
std::atomic<TOperationRunner*> Runner{nullptr};
std::atomic<TCancelToken*> Token{nullptr};
std::atomic<int> EventCount{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        break;
    default:
        return FALSE;
    }
    if (TCancelToken* token = Token.load()) {
        token->Cancel();
    }
    TOperationRunner* runner = Runner.load();
    if (runner == nullptr || EventCount.fetch_add(1) > 0) {
        // Asked again while the clean-up runs: end now, leaving nothing.
        TAtomicReplacement::RemovePendingTemporaryFile();
        return FALSE; // the next handler, the system's, ends the process
    }
    QMetaObject::invokeMethod(
        runner, [runner] { runner->QuitNow(); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

TQuitSignals::TQuitSignals(TOperationRunner& runner) : FRunner(runner) {
    Token = &runner.CancelToken();
    Runner = &runner;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TQuitSignals::~TQuitSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    Runner = nullptr;
    Token = nullptr;
}

} // namespace zweifisch
