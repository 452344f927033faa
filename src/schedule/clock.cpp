#include "schedule/clock.h"

#include <windows.h>

namespace schedule {
namespace {

// FILETIME counts 100 ns intervals from 1601-01-01.
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;
constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ULL;

std::optional<Seconds> g_testNow;

FILETIME FileTimeOf(Seconds when)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(when) + kSecondsFrom1601To1970) * kTicksPerSecond;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

Seconds SecondsOf(const FILETIME& ft)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<Seconds>(ticks / kTicksPerSecond) - static_cast<Seconds>(kSecondsFrom1601To1970);
}

}  // namespace

Seconds Now()
{
    if (g_testNow) return *g_testNow;
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    return SecondsOf(ft);
}

int UtcOffsetMinutes(Seconds when)
{
    const FILETIME utc = FileTimeOf(when);
    SYSTEMTIME utcTime{}, localTime{};
    FILETIME local{};
    if (!::FileTimeToSystemTime(&utc, &utcTime) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &localTime) ||
        !::SystemTimeToFileTime(&localTime, &local))
        return 0;
    return static_cast<int>((SecondsOf(local) - when) / 60);
}

void SetNowForTesting(std::optional<Seconds> now)
{
    g_testNow = now;
}

}  // namespace schedule
