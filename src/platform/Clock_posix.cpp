/*
 * Gives the local calendar time on POSIX through localtime_r, and the UTC offset through its
 * tm_gmtoff field.
 */
#include "platform/LocalTime.h"

namespace zweifisch {

std::tm LocalCalendarTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

long UtcOffsetSeconds(std::time_t moment) {
    return LocalCalendarTime(moment).tm_gmtoff;
}

} // namespace zweifisch
