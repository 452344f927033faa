// Time-zone rules as Windows keeps them (TIME_ZONE_INFORMATION), for the
// zones the tests use, and a readable form of instants.
#pragma once

#include <cstdio>
#include <string>

#include "schedule/time_zone.h"

namespace zones {

using schedule::ZoneDate;
using schedule::ZoneRules;

// Central Europe: CET +1, CEST +2 from the last Sunday of March 02:00 to
// the last Sunday of October 03:00.
inline const ZoneRules kBerlin{-60, 0, -60, ZoneDate{0, 10, 0, 5, 3, 0, 0, 0}, ZoneDate{0, 3, 0, 5, 2, 0, 0, 0}};
// Chile: -4, -3 from the first Saturday of September at midnight to the
// first Saturday of April at midnight, written 23:59:59.999.
inline const ZoneRules kSantiago{240, 0, -60, ZoneDate{0, 4, 6, 1, 23, 59, 59, 999},
                                 ZoneDate{0, 9, 6, 1, 23, 59, 59, 999}};
// Lord Howe Island: +10:30, +11 from the first Sunday of October 02:00 to
// the first Sunday of April 02:00; the clocks move by half an hour.
inline const ZoneRules kLordHowe{-630, 0, -30, ZoneDate{0, 4, 0, 1, 2, 0, 0, 0}, ZoneDate{0, 10, 0, 1, 2, 0, 0, 0}};
// China: +8, no daylight saving time.
inline const ZoneRules kShanghai{-480, 0, 0, {}, {}};

inline schedule::TimeZone Zone(const ZoneRules& rules)
{
    return schedule::TimeZone([rules](int) { return rules; });
}

// Seconds since 1970 of a UTC date and time.
inline schedule::Seconds Utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return schedule::DaysFromCivil({year, month, day}) * schedule::kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// "2026-03-29 05:00:00" (UTC).
inline std::string Text(schedule::Seconds t)
{
    if (t == schedule::kNever) return "never";
    const schedule::Seconds days = schedule::FloorDiv(t, schedule::kSecondsPerDay);
    const schedule::Seconds of = t - days * schedule::kSecondsPerDay;
    const schedule::CivilDate d = schedule::CivilFromDays(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                  static_cast<int>(of / 3600), static_cast<int>(of % 3600 / 60), static_cast<int>(of % 60));
    return text;
}

}  // namespace zones
