#pragma once

#include <cstdint>

// Shows how far an operation has come, on standard error, one line rewritten
// in place: the percentage when the total is known, else the bytes so far.
class ProgressMeter {
public:
    // A total below 0 means unknown.
    ProgressMeter(bool enabled, std::int64_t total) : FEnabled(enabled), FTotal(total) {}
    ~ProgressMeter() { Finish(); }
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    void Update(std::int64_t done);
    // Ends the line if one was shown.
    void Finish();

private:
    bool FEnabled;
    std::int64_t FTotal;
    std::int64_t FLastShown = -1;
    bool FShown = false;
};
