/*
 * Carries each dialog call of a worker thread over to the target on Context's thread and blocks
 * the worker until the answer is in. Call queues a lambda that runs the dialog, stores the answer
 * in a per-call request and wakes the worker through the shared condition variable. Abandon sets a
 * shared flag: waiting and later calls then return their fallback, and lambdas still queued skip
 * the target. The shared state is held through shared_ptr, so queued lambdas find their mutex even
 * after this object is gone.
 */
#include "gui/UiThreadDialogs.h"

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <mutex>
#include <utility>

// What the worker and the window's thread share; it outlives both sides, so
// that a call still queued when the operation ends finds it intact.
struct TUiThreadDialogs::TShared {
    std::mutex Mutex;
    std::condition_variable Answered;
    bool Abandoned = false;
    std::function<void(bool)> OnDialog;
};

namespace {

struct TRequest {
    bool Done = false;
    bool Answer = false;
};

} // namespace

TUiThreadDialogs::TUiThreadDialogs(QObject* context, IMessageDialogs& target)
    : FContext(context), FTarget(target), FShared(std::make_shared<TShared>()) {}

TUiThreadDialogs::~TUiThreadDialogs() {
    Abandon();
}

void TUiThreadDialogs::SetOnDialog(std::function<void(bool open)> onDialog) {
    const std::lock_guard lock(FShared->Mutex);
    FShared->OnDialog = std::move(onDialog);
}

void TUiThreadDialogs::Abandon() {
    {
        const std::lock_guard lock(FShared->Mutex);
        FShared->Abandoned = true;
    }
    FShared->Answered.notify_all();
}

bool TUiThreadDialogs::Call(std::function<bool(IMessageDialogs&)> dialog, bool fallback) {
    // Held by both the caller and the lambda, so an answer written after an abandoned Call has
    // returned still lands in live memory.
    auto request = std::make_shared<TRequest>();
    {
        const std::lock_guard lock(FShared->Mutex);
        if (FShared->Abandoned) {
            return fallback;
        }
    }
    QMetaObject::invokeMethod(
        FContext,
        [shared = FShared, request, dialog = std::move(dialog), &target = FTarget, fallback] {
            std::function<void(bool)> onDialog;
            {
                const std::lock_guard lock(shared->Mutex);
                if (shared->Abandoned) {
                    return; // the target may be gone with its operation
                }
                // Copied under the lock and called outside it: a callback that calls SetOnDialog
                // would otherwise block on the non-recursive mutex.
                onDialog = shared->OnDialog;
            }
            bool answer = fallback;
            if (onDialog) {
                onDialog(true);
            }
            try {
                // Runs without the lock, so Abandon can still take it and release the waiting
                // worker while a dialog is open.
                answer = dialog(target);
            } catch (...) {
                // A dialog that cannot be shown answers as if declined.
            }
            if (onDialog) {
                onDialog(false);
            }
            {
                const std::lock_guard lock(shared->Mutex);
                request->Done = true;
                request->Answer = answer;
            }
            shared->Answered.notify_all();
        },
        Qt::QueuedConnection);
    // The worker blocks here until Context's thread has run the queued lambda, so Call is for
    // threads other than that one.
    std::unique_lock lock(FShared->Mutex);
    FShared->Answered.wait(lock, [&] { return request->Done || FShared->Abandoned; });
    return request->Done ? request->Answer : fallback;
}

void TUiThreadDialogs::ShowError(const std::u16string& text) {
    Call(
        [text](IMessageDialogs& target) {
            target.ShowError(text);
            return true;
        },
        true);
}

bool TUiThreadDialogs::Confirm(const std::u16string& text) {
    return Call([text](IMessageDialogs& target) { return target.Confirm(text); }, false);
}

bool TUiThreadDialogs::ConfirmLossyPassword(const std::u16string& text) {
    return Call([text](IMessageDialogs& target) { return target.ConfirmLossyPassword(text); },
                false);
}

void TUiThreadDialogs::ShowInformation(const std::u16string& text) {
    Call(
        [text](IMessageDialogs& target) {
            target.ShowInformation(text);
            return true;
        },
        true);
}
