#pragma once

#include "operations/CancelToken.h"
#include "operations/CodecSession.h"
#include "operations/IMessageDialogs.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>

class QTimer;

namespace zweifisch {
class TProgressDialog;

// What the progress dialog shows of an operation.
struct TRunInfo {
    QString Caption;         // "Verschlüsseln" or "Entschlüsseln"
    QString FileName;        // the file being worked on
    std::int64_t Total = -1; // its length; below 0: unknown
};

// The work of a prepared file operation, run on the worker thread: it asks
// nothing, reports the bytes done to Progress and stops once Cancel is
// cancelled.
using TOperationWork =
    std::function<bool(const TProgressCallback& progress, const TCancelToken& cancel)>;

// Runs the window's file operations on a worker thread, so that the window
// keeps painting and answering while the codec works. Its questions have
// been asked before (PrepareOperation); here:
// - while it runs the window shows the busy cursor and its controls are
//   disabled, but for those kept for closing;
// - after about 0.4 s of work the progress dialog opens; "Abbrechen"
//   cancels, and a cancelled run ends with "Der Vorgang wurde abgebrochen.";
// - closing the window while work runs asks first, and "Ja" cancels, waits
//   for the clean-up and closes.
class TOperationRunner : public QObject {
    Q_OBJECT

public:
    explicit TOperationRunner(QWidget* window);
    ~TOperationRunner() override;
    TOperationRunner(const TOperationRunner&) = delete;
    TOperationRunner& operator=(const TOperationRunner&) = delete;

    // Runs Work and returns its result once it has ended, keeping the window's
    // events flowing meanwhile. An error of the work is thrown here, on the
    // window's thread; a cancelled run is told through Dialogs. False at once
    // while another run is under way.
    bool Run(const TRunInfo& info, IMessageDialogs& dialogs, const TOperationWork& work);

    [[nodiscard]] bool IsBusy() const { return FBusy; }
    // True once the program is about to end: the caller shows no more dialogs.
    [[nodiscard]] bool IsQuitting() const { return FQuitting; }

    // The run under way stops (as with "Abbrechen").
    void Cancel();
    // The user wants to close the window while work runs: asks whether to
    // cancel and close; "Ja" cancels and closes the window once the work has
    // ended. Returns at once when no work runs.
    void RequestClose();
    // Ends the program without asking: cancels the work and ends the event
    // loops; the run under way still waits for its clean-up.
    void QuitNow();

    // This widget stays enabled while work runs ("Schliessen").
    void KeepEnabledWhileBusy(QWidget* widget) { FKeptEnabled.append(widget); }

    // The token of this runner's operations; a signal handler may cancel it.
    TCancelToken& CancelToken() { return FToken; }
    [[nodiscard]] TProgressDialog* ProgressDialog() const { return FDialog; }

    // Test seam: called on the worker after every progress report, so that a
    // test can hold the work at a point of its choosing.
    void SetProgressHook(std::function<void(std::int64_t done)> hook) {
        FProgressHook = std::move(hook);
    }

    static constexpr int ShowDelayMs = 400;
    static constexpr int UpdateIntervalMs = 250;

signals:
    void BusyChanged(bool busy);

private:
    void Tick();
    void SetBusy(bool busy);
    [[nodiscard]] double WorkSeconds() const;

    QPointer<QWidget> FWindow;
    TProgressDialog* FDialog;
    QTimer* FTimer;
    TCancelToken FToken;
    IMessageDialogs* FDialogs = nullptr;
    bool FBusy = false;
    bool FQuitting = false;
    bool FCloseAfterWork = false;
    int FOpenDialogs = 0;
    QElapsedTimer FClock;
    std::atomic<std::int64_t> FDone{0};
    std::atomic<std::int64_t> FWorkStartNs{-1}; // FClock's time of the first report
    std::int64_t FLastUpdateMs = 0;
    std::function<void(std::int64_t)> FProgressHook;
    QList<QPointer<QWidget>> FKeptEnabled;
    QList<QPointer<QWidget>> FDisabled;
    QPointer<QWidget> FFocus;
};

} // namespace zweifisch
