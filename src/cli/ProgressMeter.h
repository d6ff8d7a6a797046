#pragma once

#include "operations/ProgressEstimate.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace zweifisch {

// Shows how far an operation has come, on standard error, one line rewritten
// in place a few times a second: percent, done of total, speed and time left
// when the total is known ("  8 % 89,8 MiB von 1,0 GiB, 47 MiB/s, noch etwa
// 20 s"), else the bytes so far and the speed. The last line, drawn by
// Finish(), gives the average speed of the whole run.
class TProgressMeter {
public:
    // Seconds on a clock that never goes back.
    using TClock = std::function<double()>;

    // A total below 0 means unknown.
    TProgressMeter(bool enabled, std::int64_t total, std::FILE* out = stderr,
                   TClock clock = SteadySeconds);
    ~TProgressMeter() { Finish(); }
    TProgressMeter(const TProgressMeter&) = delete;
    TProgressMeter& operator=(const TProgressMeter&) = delete;

    void Update(std::int64_t done);
    // Draws the final state and ends the line, if one was shown.
    void Finish();

    // The line's text for these figures; no speed or time left when unknown.
    static std::string Line(std::int64_t done, std::int64_t total, std::optional<double> rate,
                            std::optional<double> secondsLeft);

    static double SteadySeconds();
    static constexpr double RedrawInterval = 0.25; // seconds

private:
    void Draw(const std::string& line);

    bool FEnabled;
    std::int64_t FTotal;
    std::FILE* FOut;
    TClock FClock;
    double FStart;
    double FLastDrawn = 0;
    std::int64_t FDone = 0;
    bool FUpdated = false;
    std::size_t FLastLength = 0;
    TProgressEstimate FEstimate;
};

} // namespace zweifisch
