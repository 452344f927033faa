/*
 * Reads the wall clock as whole seconds since 1970 UTC, unless a test value is set, and builds the
 * system time zone from the rules Windows keeps for each year.
 */
#include "schedule/clock.h"

#include <windows.h>

namespace schedule {
namespace {

// FILETIME counts 100 ns intervals from 1601-01-01.
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;
// The seconds between the FILETIME epoch and 1970-01-01.
constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ULL;

std::optional<Seconds> g_testNow;

Seconds SecondsOf(const FILETIME& ft)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Ticks are cut to whole seconds before the epoch shift, so the result is an exact count of
    // seconds.
    return static_cast<Seconds>(ticks / kTicksPerSecond) - static_cast<Seconds>(kSecondsFrom1601To1970);
}

ZoneDate DateOf(const SYSTEMTIME& t)
{
    return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// The rules of the current zone for `year`; the zone's current rules when
// Windows keeps none for that year.
ZoneRules RulesForYear(int year)
{
    TIME_ZONE_INFORMATION zone{};
    // Years outside 1601..30827, or a failed lookup for one year, fall back to the zone's current
    // rules.
    if (year < 1601 || year > 30827 || !::GetTimeZoneInformationForYear(static_cast<USHORT>(year), nullptr, &zone)) {
        // If even the current rules cannot be read, value-initialised rules are returned.
        if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return {};
    }
    return {static_cast<int>(zone.Bias), static_cast<int>(zone.StandardBias), static_cast<int>(zone.DaylightBias),
            DateOf(zone.StandardDate), DateOf(zone.DaylightDate)};
}

}  // namespace

Seconds Now()
{
    if (g_testNow) return *g_testNow;
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    return SecondsOf(ft);
}

TimeZone SystemTimeZone()
{
    // TimeZone is given RulesForYear to get the rules of each year.
    return TimeZone(RulesForYear);
}

int UtcOffsetMinutes(Seconds when)
{
    // Builds a fresh zone on each call.
    return SystemTimeZone().OffsetAt(when);
}

void SetNowForTesting(std::optional<Seconds> now)
{
    g_testNow = now;
}

}  // namespace schedule
