/*
 * Converts civil dates to day counts since 1970-01-01 and back, counting years from March so that
 * a leap day is the last day of its year, and gives the weekday of a day count.
 */
#include "schedule/calendar.h"

namespace schedule {

// The usual era-based conversion: 400-year eras of 146097 days, years
// starting in March so that leap days come last.
std::int64_t DaysFromCivil(CivilDate date)
{
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Floors the division for negative years: y = -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // March becomes 0, December 9, January 10 and February 11.
    const std::int64_t monthFromMarch = (date.month + 9) % 12;
    // Gives the days before the month in a year that starts in March: April (1) gives (153 + 2) /
    // 5 = 31.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01, y = 1969, era = 4 and dayOfEra = 135080, so the sum before the subtraction
    // is 719468 and the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// 1970-01-01 was a Thursday.
int DayOfWeek(std::int64_t days)
{
    // Day 0 is a Thursday (4). The second modulo keeps negative days in 0..6, so day -1 gives 3, a
    // Wednesday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

}  // namespace schedule
