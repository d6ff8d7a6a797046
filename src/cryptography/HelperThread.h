#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zweifisch {

// A second thread that runs one job at a time for its owner, who hands it a
// share of some work with Start, does the rest itself and then meets it in
// Wait. The thread lives as long as the object, so a job costs no thread
// start.
class THelperThread {
public:
    THelperThread();
    ~THelperThread();

    THelperThread(const THelperThread&) = delete;
    THelperThread& operator=(const THelperThread&) = delete;

    // Runs job on the helper; at most one job at a time.
    void Start(std::function<void()> job);
    // Blocks until the job has ended; throws what it threw.
    void Wait();

private:
    void Run();

    std::mutex FMutex;
    std::condition_variable FWake;
    std::function<void()> FJob;
    // Set and cleared under FMutex; also read without it while Wait looks
    // for the end of the job.
    std::atomic<bool> FBusy{false};
    bool FStopping = false;
    std::exception_ptr FFailure;
    std::thread FThread;
};

} // namespace zweifisch
