#include "cli/ProgressMeter.h"

#include <cstdio>

namespace {
constexpr std::int64_t MiB = std::int64_t{1024} * 1024;
}

void ProgressMeter::Update(std::int64_t done) {
    if (!FEnabled) {
        return;
    }
    // Redraw only when the shown figure changes: the codec reports every KiB.
    std::int64_t shown = FTotal > 0 ? done * 100 / FTotal : done / (16 * MiB);
    if (shown == FLastShown) {
        return;
    }
    FLastShown = shown;
    FShown = true;
    if (FTotal > 0) {
        std::fprintf(stderr, "\r%3lld %% (%lld von %lld MiB)", static_cast<long long>(shown),
                     static_cast<long long>(done / MiB), static_cast<long long>(FTotal / MiB));
    } else {
        std::fprintf(stderr, "\r%lld MiB", static_cast<long long>(done / MiB));
    }
    std::fflush(stderr);
}

void ProgressMeter::Finish() {
    if (FShown) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        FShown = false;
    }
}
