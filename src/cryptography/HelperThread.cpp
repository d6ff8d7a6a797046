#include "cryptography/HelperThread.h"

#include <chrono>
#include <utility>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace zweifisch {

namespace {

// How long Wait looks for the end of the job before it sleeps. The two
// threads' last pieces of a run usually end within microseconds of each
// other, while waking a thread that sleeps takes tens of them where the
// processor is virtual (measured on a 256 MiB decryption: 6 to 16 ms less
// idle time on two cores).
constexpr auto WaitSpin = std::chrono::microseconds(50);

void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
    for (int i = 0; i < 64; ++i) {
        _mm_pause();
    }
#else
    std::this_thread::yield();
#endif
}

} // namespace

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
    const auto until = std::chrono::steady_clock::now() + WaitSpin;
    while (FBusy.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
        PauseBriefly();
    }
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
