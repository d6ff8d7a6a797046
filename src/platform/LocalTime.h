#pragma once

#include <ctime>

namespace zweifisch {

// The calendar date and time of a moment in the user's time zone.
std::tm LocalCalendarTime(std::time_t moment);

// How many seconds local time is ahead of UTC at a moment (negative west of
// Greenwich), summer time included.
long UtcOffsetSeconds(std::time_t moment);

} // namespace zweifisch
