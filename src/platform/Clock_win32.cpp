#include "platform/LocalTime.h"

namespace zweifisch {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date; month is 1 to 12.
long DaysFromCivil(long year, long month, long day) {
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long SecondsOf(const std::tm& time) {
    return DaysFromCivil(time.tm_year + 1900L, time.tm_mon + 1L, time.tm_mday) * 86400L +
           time.tm_hour * 3600L + time.tm_min * 60L + time.tm_sec;
}

} // namespace

std::tm LocalCalendarTime(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

long UtcOffsetSeconds(std::time_t moment) {
    // Windows' struct tm has no tm_gmtoff: the offset is the distance between
    // the local and the UTC calendar reading of the same moment.
    std::tm utc{};
    gmtime_s(&utc, &moment);
    return SecondsOf(LocalCalendarTime(moment)) - SecondsOf(utc);
}

} // namespace zweifisch
