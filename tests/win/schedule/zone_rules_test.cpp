// The system's time zone as the schedule reads it, under the zone the run
// sets (TZ, which Wine takes from the environment): the offsets agree with
// Windows' own conversion at every half hour of three years, local times on
// the days the clocks move come out as the schedule defines them, and a
// level set by hand holds to the hour itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "schedule/clock.h"
#include "schedule/night_schedule.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

using schedule::Seconds;

constexpr Seconds kMinute = 60;
constexpr Seconds kHour = 60 * kMinute;

Seconds Utc(int year, int month, int day, int hour, int minute)
{
    return schedule::DaysFromCivil({year, month, day}) * schedule::kSecondsPerDay + hour * kHour + minute * kMinute;
}

std::string ZoneName()
{
    char name[64] = {};
    ::GetEnvironmentVariableA("TZ", name, sizeof name);
    return name;
}

// What the clocks of each zone the runs use show on their days of change.
struct LocalCase {
    schedule::CivilDate date;
    int hour, minute;
    Seconds utc;
};
struct HoldCase {
    const char* nightStart;
    const char* nightEnd;
    Seconds setAt, endsAt;
    int levelAfter;
};
struct ZoneCase {
    const char* tz;
    LocalCase local[4];
    HoldCase hold;
};
const ZoneCase kZones[] = {
    {"Europe/Berlin",
     {{{2026, 3, 29}, 2, 30, Utc(2026, 3, 29, 1, 0)},     // skipped: the first moment after
      {{2026, 3, 29}, 7, 0, Utc(2026, 3, 29, 5, 0)},      // 07:00 CEST
      {{2026, 10, 25}, 2, 30, Utc(2026, 10, 25, 0, 30)},  // twice: the first
      {{2026, 10, 25}, 7, 0, Utc(2026, 10, 25, 6, 0)}},
     {"21:00", "07:00", Utc(2026, 3, 28, 23, 0), Utc(2026, 3, 29, 5, 0), 0}},
    {"America/Santiago",
     {{{2026, 4, 4}, 23, 30, Utc(2026, 4, 5, 2, 30)},  // twice: the first, at -3
      {{2026, 4, 5}, 7, 0, Utc(2026, 4, 5, 11, 0)},
      {{2026, 9, 6}, 0, 30, Utc(2026, 9, 6, 4, 0)},    // skipped
      {{2026, 9, 6}, 7, 0, Utc(2026, 9, 6, 10, 0)}},
     {"23:30", "07:00", Utc(2026, 4, 4, 20, 0), Utc(2026, 4, 5, 2, 30), 60}},
    {"Asia/Shanghai",
     {{{2026, 3, 29}, 2, 30, Utc(2026, 3, 28, 18, 30)},
      {{2026, 3, 29}, 7, 0, Utc(2026, 3, 28, 23, 0)},
      {{2026, 10, 25}, 2, 30, Utc(2026, 10, 24, 18, 30)},
      {{2026, 10, 25}, 21, 0, Utc(2026, 10, 25, 13, 0)}},
     {"21:00", "07:00", Utc(2026, 3, 28, 12, 0), Utc(2026, 3, 28, 13, 0), 60}},
};

const ZoneCase* ThisZone()
{
    for (const ZoneCase& z : kZones)
        if (ZoneName() == z.tz) return &z;
    return nullptr;
}

// Local time minus UTC at `utc` by Windows' own conversion.
int WindowsOffset(Seconds utc)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(utc) + 11644473600ULL) * 10000000ULL;
    const FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME u{}, l{};
    FILETIME local{};
    EXPECT_TRUE(::FileTimeToSystemTime(&ft, &u));
    EXPECT_TRUE(::SystemTimeToTzSpecificLocalTime(nullptr, &u, &l));
    EXPECT_TRUE(::SystemTimeToFileTime(&l, &local));
    const ULONGLONG localTicks = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return static_cast<int>((static_cast<LONGLONG>(localTicks) - static_cast<LONGLONG>(ticks)) / 10000000LL / 60);
}

TEST(SystemTimeZone, RunsInAZoneOfTheTable)
{
    ASSERT_NE(ThisZone(), nullptr) << "TZ=" << ZoneName();
}

TEST(SystemTimeZone, OffsetsAgreeWithWindowsAtEveryHalfHour)
{
    const schedule::TimeZone zone = schedule::SystemTimeZone();
    int changes = 0, previous = zone.OffsetAt(Utc(2025, 1, 1, 0, 0));
    for (Seconds t = Utc(2025, 1, 1, 0, 0); t < Utc(2028, 1, 1, 0, 0); t += 30 * kMinute) {
        const int offset = zone.OffsetAt(t);
        ASSERT_EQ(offset, WindowsOffset(t)) << "at " << t;
        changes += offset != previous;
        previous = offset;
    }
    const ZoneCase* z = ThisZone();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(changes, std::string(z->tz) == "Asia/Shanghai" ? 0 : 6);
}

TEST(SystemTimeZone, LocalTimesOnTheDaysTheClocksMove)
{
    const ZoneCase* z = ThisZone();
    ASSERT_NE(z, nullptr) << "TZ=" << ZoneName();
    const schedule::TimeZone zone = schedule::SystemTimeZone();
    for (const LocalCase& c : z->local) {
        EXPECT_EQ(zone.ToUtc(schedule::DaysFromCivil(c.date), c.hour * 60 + c.minute), c.utc)
            << c.date.month << "-" << c.date.day << " " << c.hour << ":" << c.minute;
    }
}

class HoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override
    {
        ::DestroyWindow(owner);
        schedule::SetNowForTesting(std::nullopt);
        for (const char* key : {settings::kSchedule, settings::kNightStart, settings::kNightEnd, settings::kTransition})
            settings::WriteConfValue(key, "");
    }
    HWND owner = nullptr;
};

// The hold ends at the fixed hour itself, converted with the offset in force
// then, not with the one when the level was set.
TEST_F(HoldTest, HandLevelHoldsToTheHourAcrossTheClockChange)
{
    const ZoneCase* z = ThisZone();
    ASSERT_NE(z, nullptr) << "TZ=" << ZoneName();
    settings::WriteConfValue(settings::kSchedule, "1");
    settings::WriteConfValue(settings::kNightStart, z->hold.nightStart);
    settings::WriteConfValue(settings::kNightEnd, z->hold.nightEnd);
    settings::WriteConfValue(settings::kTransition, "0");
    schedule::SetNowForTesting(z->hold.setAt);
    schedule::CNightSchedule s;
    s.Load(owner);
    ASSERT_TRUE(s.Update().has_value());
    s.HoldHandLevel(33);
    schedule::SetNowForTesting(z->hold.endsAt - 1);
    EXPECT_TRUE(s.Holding());
    EXPECT_FALSE(s.Update().has_value());
    schedule::SetNowForTesting(z->hold.endsAt);
    EXPECT_FALSE(s.Holding());
    EXPECT_EQ(s.Update(), 33);  // the hand level, handed back over a minute
    schedule::SetNowForTesting(z->hold.endsAt + 60);
    EXPECT_EQ(s.Update(), z->hold.levelAfter);
}

}  // namespace
