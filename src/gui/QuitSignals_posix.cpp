#include "gui/QuitSignals.h"

#include "gui/OperationRunner.h"
#include "operations/AtomicReplacement.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zweifisch {

namespace {

constexpr std::array<int, 3> QuitSignalNumbers = {SIGTERM, SIGINT, SIGHUP};

// What the handler may touch: a pipe to the event loop and the token of the
// work under way.
std::array<int, 2> WakePipe = {-1, -1};
std::atomic<TCancelToken*> Token{nullptr};
std::atomic<int> SignalCount{0};
static_assert(std::atomic<TCancelToken*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) {
    const int savedErrno = errno;
    if (TCancelToken* token = Token.load()) {
        token->Cancel();
    }
    if (SignalCount.fetch_add(1) > 0) {
        // Asked again while the clean-up runs: end now, leaving nothing.
        TAtomicReplacement::RemovePendingTemporaryFile();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(WakePipe[1], &wake, 1);
    errno = savedErrno;
}

// Both ends non-blocking and closed on exec; pipe2 does it in one step on
// Linux and the BSDs, macOS has only pipe and fcntl.
bool OpenWakePipe() {
#ifdef __APPLE__
    if (::pipe(WakePipe.data()) != 0) {
        return false;
    }
    for (int end : WakePipe) {
        (void)::fcntl(end, F_SETFD, FD_CLOEXEC);
        (void)::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
#else
    return ::pipe2(WakePipe.data(), O_CLOEXEC | O_NONBLOCK) == 0;
#endif
}

} // namespace

TQuitSignals::TQuitSignals(TOperationRunner& runner) : FRunner(runner) {
    if (!OpenWakePipe()) {
        return; // the program still runs, only without a clean end on signals
    }
    Token = &runner.CancelToken();
    FNotifier = new QSocketNotifier(WakePipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char drained = 0;
        while (::read(WakePipe[0], &drained, 1) > 0) {
        }
        FRunner.QuitNow();
    });
    for (int signal : QuitSignalNumbers) {
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

TQuitSignals::~TQuitSignals() {
    if (FNotifier == nullptr) {
        return;
    }
    for (int signal : QuitSignalNumbers) {
        std::signal(signal, SIG_DFL);
    }
    Token = nullptr;
    delete FNotifier;
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
    WakePipe = {-1, -1};
}

} // namespace zweifisch
