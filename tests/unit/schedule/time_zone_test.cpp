/*
 * Tests local-to-UTC conversion, the offset in force and the next offset change for table-driven
 * zones, zones whose rules vary by year, and fixed offsets. Zone tables are found by name through
 * a small registry. Expected instants are compared as text so failures print readable times.
 * Offsets are minutes from UTC and instants seconds since 1970.
 */
#include "schedule/time_zone.h"

#include <gtest/gtest.h>

#include "zone_tables.h"

namespace {

using schedule::Seconds;
using zones::Text;
using zones::Utc;

// Pairs a case's zone name with its rule table; the reference member binds to the table itself, so
// the array holds no copies.
struct Named {
    const char* name;
    const schedule::ZoneRules& rules;
};
const Named kZones[] = {{"Berlin", zones::kBerlin},
                        {"Santiago", zones::kSantiago},
                        {"Lord Howe", zones::kLordHowe},
                        {"Shanghai", zones::kShanghai}};

const schedule::ZoneRules& RulesOf(const std::string& name)
{
    for (const Named& z : kZones)
        if (name == z.name) return z.rules;
    // An unknown name throws, so a misspelt zone in a case fails the test instead of quietly using
    // other rules.
    throw std::invalid_argument(name);
}

// Local wall-clock times to UTC: ordinary ones, the hour the clocks skip
// (the first moment after it) and the hour they show twice (the first time).
TEST(TimeZone, LocalTimesToUtcAcrossClockChanges)
{
    // The Lord Howe cases cover half-hour changes: 02:00 on 5 April is 15:30 UTC, after the clocks
    // went from +11 to +10:30.
    const struct {
        const char* zone;
        schedule::CivilDate date;
        int hour, minute;
        Seconds utc;
    } kCases[] = {
        {"Berlin", {2026, 3, 28}, 21, 0, Utc(2026, 3, 28, 20, 0)},
        {"Berlin", {2026, 3, 29}, 1, 59, Utc(2026, 3, 29, 0, 59)},
        {"Berlin", {2026, 3, 29}, 2, 0, Utc(2026, 3, 29, 1, 0)},   // skipped: 03:00 CEST
        {"Berlin", {2026, 3, 29}, 2, 30, Utc(2026, 3, 29, 1, 0)},  // skipped: 03:00 CEST
        {"Berlin", {2026, 3, 29}, 3, 0, Utc(2026, 3, 29, 1, 0)},
        {"Berlin", {2026, 3, 29}, 7, 0, Utc(2026, 3, 29, 5, 0)},
        {"Berlin", {2026, 10, 25}, 2, 30, Utc(2026, 10, 25, 0, 30)},  // twice: the CEST one
        {"Berlin", {2026, 10, 25}, 3, 0, Utc(2026, 10, 25, 2, 0)},
        {"Berlin", {2026, 10, 25}, 7, 0, Utc(2026, 10, 25, 6, 0)},
        {"Berlin", {2026, 12, 31}, 23, 30, Utc(2026, 12, 31, 22, 30)},
        {"Santiago", {2026, 4, 4}, 22, 59, Utc(2026, 4, 5, 1, 59)},
        {"Santiago", {2026, 4, 4}, 23, 30, Utc(2026, 4, 5, 2, 30)},  // twice: the -3 one
        {"Santiago", {2026, 4, 5}, 0, 0, Utc(2026, 4, 5, 4, 0)},
        {"Santiago", {2026, 9, 6}, 0, 0, Utc(2026, 9, 6, 4, 0)},     // skipped: 01:00 -3
        {"Santiago", {2026, 9, 6}, 0, 30, Utc(2026, 9, 6, 4, 0)},
        {"Santiago", {2026, 9, 6}, 1, 0, Utc(2026, 9, 6, 4, 0)},
        {"Santiago", {2026, 1, 1}, 0, 0, Utc(2026, 1, 1, 3, 0)},      // summer at new year
        {"Lord Howe", {2026, 4, 5}, 1, 45, Utc(2026, 4, 4, 14, 45)},  // twice: the +11 one
        {"Lord Howe", {2026, 4, 5}, 2, 0, Utc(2026, 4, 4, 15, 30)},
        {"Lord Howe", {2026, 10, 4}, 2, 15, Utc(2026, 10, 3, 15, 30)},  // skipped: 02:30 +11
        {"Lord Howe", {2026, 10, 4}, 2, 30, Utc(2026, 10, 3, 15, 30)},
        {"Lord Howe", {2026, 10, 4}, 1, 59, Utc(2026, 10, 3, 15, 29)},
        {"Shanghai", {2026, 3, 29}, 2, 30, Utc(2026, 3, 28, 18, 30)},
        {"Shanghai", {2026, 10, 25}, 2, 30, Utc(2026, 10, 24, 18, 30)},
    };
    for (const auto& c : kCases) {
        const schedule::TimeZone zone = zones::Zone(RulesOf(c.zone));
        // ToUtc takes a day count since 1970 and minutes past local midnight, so 2:30 is passed as
        // 150.
        const Seconds utc = zone.ToUtc(schedule::DaysFromCivil(c.date), c.hour * 60 + c.minute);
        EXPECT_EQ(Text(utc), Text(c.utc)) << c.zone << " " << c.date.month << "-" << c.date.day << " " << c.hour
                                          << ":" << c.minute;
    }
}

TEST(TimeZone, OffsetInForceAndTheNextChange)
{
    // At the exact instant of a change the new offset already holds: Berlin at 01:00 UTC on 29
    // March is +120, with its next change in October.
    const struct {
        const char* zone;
        Seconds at;
        int offset;
        Seconds nextChange;
    } kCases[] = {
        {"Berlin", Utc(2026, 3, 28, 23, 30), 60, Utc(2026, 3, 29, 1, 0)},
        {"Berlin", Utc(2026, 3, 29, 1, 0), 120, Utc(2026, 10, 25, 1, 0)},
        {"Berlin", Utc(2026, 10, 25, 0, 59), 120, Utc(2026, 10, 25, 1, 0)},
        {"Berlin", Utc(2026, 12, 31, 23, 30), 60, Utc(2027, 3, 28, 1, 0)},
        {"Santiago", Utc(2026, 4, 5, 2, 59), -180, Utc(2026, 4, 5, 3, 0)},
        {"Santiago", Utc(2026, 4, 5, 3, 0), -240, Utc(2026, 9, 6, 4, 0)},
        {"Santiago", Utc(2026, 12, 31, 12, 0), -180, Utc(2027, 4, 4, 3, 0)},
        {"Lord Howe", Utc(2026, 4, 4, 14, 59), 660, Utc(2026, 4, 4, 15, 0)},
        {"Lord Howe", Utc(2026, 4, 4, 15, 0), 630, Utc(2026, 10, 3, 15, 30)},
        {"Shanghai", Utc(2026, 6, 1, 0, 0), 480, schedule::kNever},
    };
    for (const auto& c : kCases) {
        const schedule::TimeZone zone = zones::Zone(RulesOf(c.zone));
        EXPECT_EQ(zone.OffsetAt(c.at), c.offset) << c.zone << " " << Text(c.at);
        EXPECT_EQ(Text(zone.NextOffsetChange(c.at)), Text(c.nextChange)) << c.zone << " " << Text(c.at);
        // LocalDay must agree with floor division of the local seconds; flooring keeps days before
        // 1970 right, where plain division would round toward zero.
        EXPECT_EQ(zone.LocalDay(c.at), schedule::FloorDiv(c.at + c.offset * 60, schedule::kSecondsPerDay));
    }
}

// Rules that change from one year to the next (a zone that drops daylight
// saving time) and one-off dates are taken year by year.
TEST(TimeZone, RulesOfEachYear)
{
    // The constructor takes a function from year to that year's rules, so each year can differ.
    const schedule::TimeZone zone([](int year) {
        schedule::ZoneRules r = zones::kBerlin;
        // Empty dates mean no daylight saving time from 2027 on, so the search from November 2026
        // finds no change.
        if (year >= 2027) r.daylightDate = r.standardDate = {};
        if (year == 2025) r.daylightDate = {2025, 4, 0, 6, 2, 0, 0, 0};  // 6 April 2025 only
        return r;
    });
    // On 31 March 2025 Berlin is still at +60, while by 01:00 UTC on 6 April the one-off rule has
    // moved it to +120.
    EXPECT_EQ(zone.OffsetAt(Utc(2025, 3, 31, 12, 0)), 60);
    EXPECT_EQ(zone.OffsetAt(Utc(2025, 4, 6, 1, 0)), 120);
    EXPECT_EQ(zone.OffsetAt(Utc(2027, 7, 1, 12, 0)), 60);
    EXPECT_EQ(Text(zone.NextOffsetChange(Utc(2026, 11, 1, 0, 0))), "never");
    // A local time in a year without rules is that year's standard time.
    EXPECT_EQ(Text(zone.ToUtc(schedule::DaysFromCivil({2027, 7, 1}), 12 * 60)), Text(Utc(2027, 7, 1, 11, 0)));
}

// The last Sunday is the fourth or the fifth; days before 1970 count too.
TEST(TimeZone, WeekdayRulesAndEarlyYears)
{
    const schedule::TimeZone berlin = zones::Zone(zones::kBerlin);
    const struct {
        int year;
        Seconds change;
    } kSpring[] = {{2026, Utc(2026, 3, 29, 1, 0)}, {2027, Utc(2027, 3, 28, 1, 0)}, {2029, Utc(2029, 3, 25, 1, 0)},
                   {2032, Utc(2032, 3, 28, 1, 0)}, {1969, Utc(1969, 3, 30, 1, 0)}};
    // The last Sunday of March is the fourth in 2027, 2029 and 2032 and the fifth in 2026, and
    // 1969 needs weekdays counted before day 0.
    for (const auto& c : kSpring)
        EXPECT_EQ(Text(berlin.NextOffsetChange(Utc(c.year, 3, 1, 0, 0))), Text(c.change)) << c.year;
    // DayOfWeek counts Sunday as 0: 29 March 2026 is a Sunday, and 31 December 1969, day −1, is a
    // Wednesday.
    EXPECT_EQ(schedule::DayOfWeek(schedule::DaysFromCivil({2026, 3, 29})), 0);
    EXPECT_EQ(schedule::DayOfWeek(schedule::DaysFromCivil({1969, 12, 31})), 3);
}

TEST(TimeZone, FixedOffset)
{
    // A negative, half-hour offset: local midnight on 1 June is 05:30 UTC, and a fixed zone never
    // changes.
    const schedule::TimeZone zone = schedule::TimeZone::Fixed(-330);
    EXPECT_EQ(zone.OffsetAt(Utc(2026, 6, 1, 0, 0)), -330);
    EXPECT_EQ(zone.NextOffsetChange(Utc(2026, 6, 1, 0, 0)), schedule::kNever);
    EXPECT_EQ(Text(zone.ToUtc(schedule::DaysFromCivil({2026, 6, 1}), 0)), Text(Utc(2026, 6, 1, 5, 30)));
}

}  // namespace
