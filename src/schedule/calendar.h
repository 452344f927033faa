// Instants and civil dates: seconds since 1970-01-01 00:00 UTC and the
// proleptic Gregorian calendar.
#pragma once

#include <cstdint>

namespace schedule {

using Seconds = std::int64_t;

// No such moment within the time looked at.
constexpr Seconds kNever = INT64_MAX;

constexpr Seconds kSecondsPerMinute = 60;
constexpr Seconds kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr Seconds kSecondsPerDay = 24 * kSecondsPerHour;

struct CivilDate {
    int year, month, day;
};

// Days since 1970-01-01 of a date, and back.
std::int64_t DaysFromCivil(CivilDate date);
CivilDate CivilFromDays(std::int64_t days);
// 0 = Sunday.
int DayOfWeek(std::int64_t days);

// Division rounding towards minus infinity, for instants before 1970 too.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace schedule
