/*
 * Keeps one status line on a stream up to date. Update records the bytes done and, at most once
 * per RedrawInterval, feeds the time and count to the estimate and redraws. Finish draws the
 * average speed and ends the line. Draw rewrites the line in place with a carriage return and
 * blanks out what a longer earlier line left.
 */
#include "cli/ProgressMeter.h"

#include "operations/ProgressText.h"

#include <chrono>

namespace zweifisch {

TProgressMeter::TProgressMeter(bool enabled, std::int64_t total, std::FILE* out, TClock clock)
    : FEnabled(enabled), FTotal(total), FOut(out), FClock(std::move(clock)), FStart(FClock()) {
    FEstimate.Add(0.0, 0);
}

double TProgressMeter::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string TProgressMeter::Line(std::int64_t done, std::int64_t total, std::optional<double> rate,
                                 std::optional<double> secondsLeft) {
    std::string line;
    if (total >= 0) {
        const std::string percent = std::to_string(PercentDone(done, total));
        // Right-aligned in three places: 8 becomes "  8", and 100 stays as it is.
        line = std::string(3 - std::min<std::size_t>(percent.size(), 3), ' ') + percent + " % " +
               DoneOfTotalText(done, total);
    } else {
        line = SizeText(done);
    }
    if (rate) {
        line += ", " + RateText(*rate);
    }
    // No time left is shown once everything is done or when the total is unknown.
    if (secondsLeft && total >= 0 && done < total) {
        line += ", " + TimeLeftText(*secondsLeft);
    }
    return line;
}

void TProgressMeter::Update(std::int64_t done) {
    if (!FEnabled) {
        return;
    }
    FDone = done;
    const double now = FClock() - FStart;
    // The codec reports often; the line changes a few times a second.
    if (FUpdated && now - FLastDrawn < RedrawInterval) {
        return;
    }
    FUpdated = true;
    FLastDrawn = now;
    FEstimate.Add(now, done);
    Draw(Line(done, FTotal, FEstimate.BytesPerSecond(), FEstimate.SecondsLeft(FTotal)));
}

void TProgressMeter::Finish() {
    if (!FEnabled || !FUpdated) {
        return;
    }
    const double elapsed = FClock() - FStart;
    std::optional<double> average;
    if (elapsed > 0) {
        average = static_cast<double>(FDone) / elapsed;
    }
    Draw(Line(FDone, FTotal, average, std::nullopt));
    std::fputc('\n', FOut);
    std::fflush(FOut);
    // Cleared so that the destructor's Finish, after an explicit one, draws nothing more.
    FUpdated = false;
    FLastLength = 0;
}

void TProgressMeter::Draw(const std::string& line) {
    // Blanks over what a longer line before left standing.
    const std::size_t blanks = FLastLength > line.size() ? FLastLength - line.size() : 0;
    std::fprintf(FOut, "\r%s%s", line.c_str(), std::string(blanks, ' ').c_str());
    std::fflush(FOut);
    FLastLength = line.size();
}

} // namespace zweifisch
