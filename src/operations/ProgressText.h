#pragma once

#include <cstdint>
#include <string>

namespace zweifisch {

// How far a long operation has come, in German for people: the window's
// progress dialog and the command-line tool's progress line say it alike.

// A size with one decimal in the largest binary unit that keeps it below 1024:
// "512,0 MiB", "2,0 GiB"; plain bytes below 1 KiB: "100 B".
std::string SizeText(std::int64_t bytes);

// "512,0 MiB von 2,0 GiB"
std::string DoneOfTotalText(std::int64_t done, std::int64_t total);

// A speed: "185 MiB/s", with one decimal below 10 ("2,5 GiB/s").
std::string RateText(double bytesPerSecond);

// The time left, rounded up and coarser as it grows: "noch etwa 12 s",
// "noch etwa 2 min 10 s", "noch etwa 25 min", "noch etwa 1 h 5 min".
std::string TimeLeftText(double seconds);

// Whole percent done, 0 to 100; 0 for an unknown or empty total.
int PercentDone(std::int64_t done, std::int64_t total);

} // namespace zweifisch
