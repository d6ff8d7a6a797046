#include "gui/OperationRunner.h"

#include "gui/ProgressDialog.h"
#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"
#include "platform/ScopeExit.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

namespace zweifisch {

namespace {

constexpr int TickMs = 100;

// The close question while work runs.
const std::u16string CloseQuestion = u"Der Vorgang läuft noch. Abbrechen und beenden?";

// Whether the user can act on the widget: it or one of its children takes
// the focus. Pictures, separators and the status bar stay as they are.
bool TakesInput(const QWidget* widget) {
    if (widget->focusPolicy() != Qt::NoFocus) {
        return true;
    }
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* child) {
        return !child->isWindow() && child->focusPolicy() != Qt::NoFocus;
    });
}

// Whether the work ended because it was cancelled, told by the error's type.
bool IsCancelledError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TCancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TOperationRunner::TOperationRunner(QWidget* window)
    : QObject(window), FWindow(window), FDialog(new TProgressDialog(window)),
      FTimer(new QTimer(this)) {
    FTimer->setInterval(TickMs);
    connect(FTimer, &QTimer::timeout, this, &TOperationRunner::Tick);
    connect(FDialog, &TProgressDialog::CancelRequested, this, &TOperationRunner::Cancel);
}

TOperationRunner::~TOperationRunner() = default;

double TOperationRunner::WorkSeconds() const {
    const std::int64_t start = FWorkStartNs.load();
    return start < 0 ? 0.0 : static_cast<double>(FClock.nsecsElapsed() - start) / 1e9;
}

bool TOperationRunner::Run(const TRunInfo& info, IMessageDialogs& dialogs,
                           const TOperationWork& work) {
    if (FBusy) {
        return false;
    }
    FToken.Reset();
    FQuitting = false;
    FCloseAfterWork = false;
    FDone = 0;
    FWorkStartNs = -1;
    FLastUpdateMs = 0;
    FDialogs = &dialogs;
    FClock.start();
    FDialog->Start(info.Caption, info.FileName, info.Total);
    SetBusy(true);

    const TProgressCallback progress = [this](std::int64_t done) {
        FDone.store(done);
        std::int64_t unset = -1;
        FWorkStartNs.compare_exchange_strong(unset, FClock.nsecsElapsed());
        if (FProgressHook) {
            FProgressHook(done);
        }
    };
    bool result = false;
    std::exception_ptr error;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            result = work(progress, FToken);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    FTimer->start();
    loop.exec();
    if (!thread->isFinished()) {
        // The program ends its event loops: the work stops, and its clean-up
        // is awaited here.
        FQuitting = true;
        FToken.Cancel();
    }
    thread->wait(); // also makes the worker's result visible here
    FTimer->stop();
    FDialog->hide();
    FDialogs = nullptr;
    SetBusy(false);

    if (FCloseAfterWork && FWindow) {
        QTimer::singleShot(0, FWindow, [window = FWindow] {
            if (window) {
                window->close();
            }
        });
    }
    if (error) {
        if (FQuitting) {
            return false;
        }
        if (FToken.IsCancelled() && IsCancelledError(error)) {
            dialogs.ShowInformation(CancelledText());
            return false;
        }
        std::rethrow_exception(error);
    }
    return result;
}

void TOperationRunner::Tick() {
    const std::int64_t elapsedMs = FClock.elapsed();
    if (!FDialog->isVisible()) {
        // Short work shows nothing; nor is the dialog put over a question.
        if (FQuitting || FOpenDialogs > 0 || FWorkStartNs.load() < 0 ||
            WorkSeconds() * 1000 < ShowDelayMs) {
            return;
        }
        FDialog->Update(WorkSeconds(), FDone.load());
        FLastUpdateMs = elapsedMs;
        FDialog->show();
        FDialog->raise();
        FDialog->activateWindow(); // Escape reaches it at once
        return;
    }
    if (elapsedMs - FLastUpdateMs >= UpdateIntervalMs) {
        FLastUpdateMs = elapsedMs;
        FDialog->Update(WorkSeconds(), FDone.load());
    }
}

void TOperationRunner::Cancel() {
    if (!FBusy) {
        return;
    }
    FToken.Cancel();
    FDialog->ShowCancelling();
}

void TOperationRunner::RequestClose() {
    if (!FBusy || FCloseAfterWork || FDialogs == nullptr) {
        return;
    }
    bool answer = false;
    {
        // While the question is open, the progress dialog is not put over it.
        ++FOpenDialogs;
        const TScopeExit closed([this] { --FOpenDialogs; });
        answer = FDialogs != nullptr && FDialogs->Confirm(CloseQuestion);
    }
    // Run returns only after this call, so it still sees the answer; work that
    // finished while the question was open stays done, and the window closes.
    if (answer) {
        FCloseAfterWork = true;
        FQuitting = true;
        Cancel();
    }
}

void TOperationRunner::QuitNow() {
    FQuitting = true;
    FToken.Cancel();
    QApplication::exit(0);
}

// The window's own controls are disabled while work runs, all but those kept
// for closing; the focus comes back where it was.
void TOperationRunner::SetBusy(bool busy) {
    FBusy = busy;
    if (FWindow) {
        if (busy) {
            FFocus = QApplication::focusWidget();
            FWindow->setCursor(Qt::BusyCursor);
            for (QWidget* child : FWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isWindow() && child->isEnabled() && TakesInput(child) &&
                    !FKeptEnabled.contains(QPointer<QWidget>(child))) {
                    child->setEnabled(false);
                    FDisabled.append(child);
                }
            }
        } else {
            for (const QPointer<QWidget>& child : std::as_const(FDisabled)) {
                if (child) {
                    child->setEnabled(true);
                }
            }
            FDisabled.clear();
            FWindow->unsetCursor();
            FWindow->activateWindow();
            if (FFocus && FFocus->isEnabled() && FFocus->isVisible()) {
                FFocus->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    emit BusyChanged(busy);
}

} // namespace zweifisch
