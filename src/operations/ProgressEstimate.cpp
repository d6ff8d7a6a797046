#include "operations/ProgressEstimate.h"

#include <algorithm>

namespace zweifisch {

void TProgressEstimate::Add(double seconds, std::int64_t bytesDone) {
    FSamples.push_back({seconds, bytesDone});
    // Keep one sample at or beyond the window's start, so that the span
    // stays a full window once there is one.
    while (FSamples.size() > 2 && seconds - FSamples[1].Seconds >= Window) {
        FSamples.pop_front();
    }
}

std::optional<double> TProgressEstimate::BytesPerSecond() const {
    if (FSamples.size() < 2) {
        return std::nullopt;
    }
    const TSample& first = FSamples.front();
    const TSample& last = FSamples.back();
    const double span = last.Seconds - first.Seconds;
    if (span < MinimumSpan) {
        return std::nullopt;
    }
    return static_cast<double>(std::max<std::int64_t>(last.Bytes - first.Bytes, 0)) / span;
}

std::optional<double> TProgressEstimate::SecondsLeft(std::int64_t total) const {
    const std::optional<double> rate = BytesPerSecond();
    if (!rate || *rate <= 0 || FSamples.empty() || total < 0) {
        return std::nullopt;
    }
    const std::int64_t left = std::max<std::int64_t>(total - FSamples.back().Bytes, 0);
    return static_cast<double>(left) / *rate;
}

} // namespace zweifisch
