/*
 * Turns byte counts, speeds and remaining seconds into German progress strings with binary units
 * and a decimal comma. Scale picks the unit and Decimal prints the number; SizeText,
 * DoneOfTotalText and RateText build on both, while TimeLeftText and PercentDone stand alone.
 */
#include "operations/ProgressText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace zweifisch {

namespace {

constexpr std::array<const char*, 5> Units = {"B", "KiB", "MiB", "GiB", "TiB"};
constexpr double UnitStep = 1024.0;

// The value in the largest unit below 1024 after rounding to Decimals places.
struct TScaled {
    double Value;
    const char* Unit;
};

TScaled Scale(double amount, int decimals) {
    const double factor = std::pow(10.0, decimals);
    std::size_t unit = 0;
    double value = amount;
    // The test uses the value as it will be printed, so 1023.99 KiB, which would print as "1024,0
    // KiB", moves on to "1,0 MiB"; TiB is the last unit however large the amount.
    while (unit + 1 < Units.size() && std::round(value * factor) / factor >= UnitStep) {
        value /= UnitStep;
        ++unit;
    }
    return {value, Units[unit]};
}

// A number with a decimal comma.
std::string Decimal(double value, int decimals) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    std::string result(text.data());
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

} // namespace

std::string SizeText(std::int64_t bytes) {
    if (bytes < 1024) {
        // Negative counts print as "0 B".
        return std::to_string(std::max<std::int64_t>(bytes, 0)) + " B";
    }
    const TScaled scaled = Scale(static_cast<double>(bytes), 1);
    return Decimal(scaled.Value, 1) + " " + scaled.Unit;
}

std::string DoneOfTotalText(std::int64_t done, std::int64_t total) {
    return SizeText(done) + " von " + SizeText(total);
}

std::string RateText(double bytesPerSecond) {
    const TScaled scaled = Scale(std::max(bytesPerSecond, 0.0), 0);
    // The unit is chosen at zero decimals, then one decimal is added when the value rounded to one
    // place is below 10, never for plain bytes: 2.5 GiB/s gives "2,5 GiB/s", 185 MiB/s gives "185
    // MiB/s".
    const int decimals = std::round(scaled.Value * 10) / 10 < 10 && scaled.Unit != Units[0] ? 1 : 0;
    return Decimal(scaled.Value, decimals) + " " + scaled.Unit + "/s";
}

std::string TimeLeftText(double seconds) {
    constexpr long Minute = 60;
    constexpr long Hour = 60 * Minute;
    // Rounded up and at least 1, so 0.2 s reads "noch etwa 1 s".
    const long whole = std::max(1L, static_cast<long>(std::ceil(seconds)));
    std::string text = "noch etwa ";
    if (whole < Minute) {
        return text + std::to_string(whole) + " s";
    }
    if (whole < 10 * Minute) {
        // Ten-second steps: finer would only flicker.
        const long tens = (whole + 9) / 10 * 10;
        text += std::to_string(tens / Minute) + " min";
        return tens % Minute == 0 ? text : text + " " + std::to_string(tens % Minute) + " s";
    }
    // From ten minutes on, whole minutes rounded up: 3900 s is 65 min, "1 h 5 min".
    const long minutes = (whole + Minute - 1) / Minute;
    if (minutes < 60) {
        return text + std::to_string(minutes) + " min";
    }
    text += std::to_string(minutes * Minute / Hour) + " h";
    return minutes % 60 == 0 ? text : text + " " + std::to_string(minutes % 60) + " min";
}

int PercentDone(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
    // The cast truncates, so 100 appears only once done reaches total.
    return static_cast<int>(static_cast<double>(clamped) * 100.0 / static_cast<double>(total));
}

} // namespace zweifisch
