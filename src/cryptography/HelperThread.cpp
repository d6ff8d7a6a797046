#include "cryptography/HelperThread.h"

#include <utility>

namespace zweifisch {

THelperThread::THelperThread() : FThread([this] { Run(); }) {}

THelperThread::~THelperThread() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

void THelperThread::Start(std::function<void()> job) {
    {
        std::lock_guard lock(FMutex);
        FJob = std::move(job);
        FBusy = true;
        FFailure = nullptr;
    }
    FWake.notify_all();
}

void THelperThread::Wait() {
    std::unique_lock lock(FMutex);
    FWake.wait(lock, [this] { return !FBusy; });
    if (FFailure) {
        std::rethrow_exception(std::exchange(FFailure, nullptr));
    }
}

void THelperThread::Run() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FWake.wait(lock, [this] { return FStopping || (FBusy && FJob); });
        if (FStopping) {
            return;
        }
        std::function<void()> job = std::move(FJob);
        FJob = nullptr;
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        FFailure = failure;
        FBusy = false;
        FWake.notify_all();
    }
}

} // namespace zweifisch
