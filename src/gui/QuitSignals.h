#pragma once

#include <QObject>

class QSocketNotifier;

namespace zweifisch {
class TOperationRunner;

// SIGTERM, SIGINT and SIGHUP (on Windows: the end of the session) end the
// window program as closing it with "Ja" would, without asking: work under
// way is cancelled at once (from the handler), its clean-up is awaited, and
// the event loops end. A second signal while that goes on ends the process
// at once, removing the unfinished output. The handlers are in place while
// this object lives. QuitSignals_posix.cpp and QuitSignals_win32.cpp hold
// the two systems' ways.
class TQuitSignals : public QObject {
    Q_OBJECT

public:
    explicit TQuitSignals(TOperationRunner& runner);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    TOperationRunner& FRunner;
    QSocketNotifier* FNotifier = nullptr;
};

} // namespace zweifisch
