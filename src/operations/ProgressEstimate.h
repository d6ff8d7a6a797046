#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace zweifisch {

// The speed of a long operation and the time it still needs, from the
// samples (time, bytes done) that its observer takes a few times a second.
// The speed is measured over the last few seconds, so that it follows a
// change (a slower disk, a cache running full) without jumping with every
// sample.
class TProgressEstimate {
public:
    // Seconds since any fixed start, never decreasing.
    void Add(double seconds, std::int64_t bytesDone);

    // Bytes per second; none until the samples span enough time to say.
    [[nodiscard]] std::optional<double> BytesPerSecond() const;
    // Seconds until Total bytes are done at the current speed.
    [[nodiscard]] std::optional<double> SecondsLeft(std::int64_t total) const;

    static constexpr double Window = 3.0;      // seconds of samples kept
    static constexpr double MinimumSpan = 0.3; // seconds needed for a speed

private:
    struct TSample {
        double Seconds;
        std::int64_t Bytes;
    };
    std::deque<TSample> FSamples;
};

} // namespace zweifisch
