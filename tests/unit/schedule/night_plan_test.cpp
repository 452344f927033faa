#include "schedule/night_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/keys.h"

namespace {

using schedule::Seconds;

constexpr Seconds kMinute = 60;
constexpr Seconds kHour = 60 * kMinute;
constexpr Seconds kDay = 24 * kHour;
// Beijing time, UTC+8, where a local day starts at 16:00 UTC the day before.
constexpr int kBeijing = 8 * 60;
const Seconds kMarch20 = schedule::DaysFromCivil({2026, 3, 20}) * kDay;

// A local time of 20 March 2026 in Beijing; hours past 24 run into the 21st.
Seconds Local(int hours, int minutes, int seconds = 0)
{
    return kMarch20 + hours * kHour + minutes * kMinute + seconds - kBeijing * kMinute;
}

schedule::Settings FixedHours(int transition = 30)
{
    schedule::Settings s;
    s.on = true;
    s.transition = transition;
    return s;  // 21:00 to 07:00, night 60, day 0
}

std::string Clock(Seconds t)
{
    const Seconds local = t - kMarch20 + kBeijing * kMinute;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(local / kHour),
                  static_cast<long long>(local % kHour / kMinute), static_cast<long long>(local % kMinute));
    return text;
}

TEST(NightPlan, LevelAcrossAFixedHoursNightThatWrapsPastMidnight)
{
    const struct {
        Seconds at;
        int level;
    } kCases[] = {
        {Local(12, 0), 0},      {Local(20, 59, 59), 0}, {Local(21, 0), 0},  {Local(21, 15), 30},
        {Local(21, 29), 58},    {Local(21, 30), 60},    {Local(24, 0), 60}, {Local(3, 0), 60},
        {Local(31, 0), 60},     {Local(31, 15), 30},    {Local(31, 30), 0}, {Local(7, 10), 40},
        {Local(36, 0), 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(schedule::PlanAt(FixedHours(), c.at, kBeijing).level, c.level) << Clock(c.at);
}

TEST(NightPlan, TransitionZeroSwitchesAtTheHour)
{
    const struct {
        Seconds at;
        int level;
    } kCases[] = {
        {Local(20, 59, 59), 0}, {Local(21, 0), 60}, {Local(30, 59, 59), 60}, {Local(31, 0), 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(schedule::PlanAt(FixedHours(0), c.at, kBeijing).level, c.level) << Clock(c.at);
}

// The program sleeps until the next change: the next transition outside
// one, the next whole minute at which the level moves inside one.
TEST(NightPlan, NextChangeAndBoundary)
{
    const struct {
        int transition, dayLevel, nightLevel;
        Seconds at, nextChange, nextBoundary;
    } kCases[] = {
        {30, 0, 60, Local(12, 0), Local(21, 0), Local(21, 0)},
        {30, 0, 60, Local(21, 0), Local(21, 1), Local(31, 0)},
        {30, 0, 60, Local(21, 29, 30), Local(21, 30), Local(31, 0)},
        {30, 0, 60, Local(22, 0), Local(31, 0), Local(31, 0)},
        {0, 0, 60, Local(21, 0), Local(31, 0), Local(31, 0)},
        // Ten levels over three hours: the level moves every 18 minutes.
        {180, 0, 10, Local(21, 0), Local(21, 9), Local(31, 0)},
        // Day and night alike: nothing to change until the transition ends.
        {30, 40, 40, Local(21, 0), Local(21, 30), Local(31, 0)},
    };
    for (const auto& c : kCases) {
        schedule::Settings s = FixedHours(c.transition);
        s.dayLevel = c.dayLevel;
        s.nightLevel = c.nightLevel;
        const schedule::Plan plan = schedule::PlanAt(s, c.at, kBeijing);
        EXPECT_EQ(Clock(plan.nextChange), Clock(c.nextChange)) << Clock(c.at) << " transition " << c.transition;
        EXPECT_EQ(Clock(plan.nextBoundary), Clock(c.nextBoundary)) << Clock(c.at);
    }
}

TEST(NightPlan, AShortNightTurnsBackFromTheLevelReached)
{
    schedule::Settings s = FixedHours(30);
    s.nightEnd = 21 * 60 + 10;  // ten minutes of night
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 10), kBeijing).level, 20);
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 25), kBeijing).level, 10);
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 40), kBeijing).level, 0);
}

// Sydney (UTC+10 in June, longitude well east): the level around its own
// sunset and sunrise, the times taken from the sun-time calculation.
TEST(NightPlan, SunTransitionsAreCentredOnSunsetAndSunrise)
{
    schedule::Settings s = FixedHours(30);
    s.place = schedule::Place{-33.87, 151.21};
    const schedule::CivilDate date{2026, 6, 21};
    const schedule::SunTimes sun = schedule::SunTimesFor(*s.place, date);
    ASSERT_EQ(sun.kind, schedule::SunDay::kRisesAndSets);
    const Seconds midnight = schedule::DaysFromCivil(date) * kDay;
    const Seconds sunset = midnight + static_cast<Seconds>(sun.sunsetUtcMinutes * 60);
    const Seconds sunrise = midnight + static_cast<Seconds>(sun.sunriseUtcMinutes * 60);
    const struct {
        Seconds at;
        int level;
    } kCases[] = {
        {sunset - 16 * kMinute, 0}, {sunset, 30},  {sunset + 15 * kMinute, 60}, {sunset + 6 * kHour, 60},
        {sunrise - 16 * kMinute, 60}, {sunrise, 30}, {sunrise + 15 * kMinute, 0}, {sunrise + 4 * kHour, 0},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(schedule::PlanAt(s, c.at, 600).level, c.level, 1) << (c.at - midnight) / kMinute;
    // The fixed hours play no part.
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 0), 600).level, schedule::PlanAt(s, Local(21, 0), 0).level);
}

TEST(NightPlan, PolarDayAndNightHoldTheirLevel)
{
    schedule::Settings s = FixedHours(30);
    s.place = schedule::Place{69.65, 18.96};  // Tromsø
    const Seconds june = schedule::DaysFromCivil({2026, 6, 21}) * kDay;
    const Seconds december = schedule::DaysFromCivil({2026, 12, 21}) * kDay;
    for (Seconds hour = 0; hour < 24; hour += 3) {
        EXPECT_EQ(schedule::PlanAt(s, june + hour * kHour, 0).level, 0) << hour;
        EXPECT_EQ(schedule::PlanAt(s, december + hour * kHour, 0).level, 60) << hour;
    }
    // The first sunrise after the polar night: night until it comes.
    schedule::CivilDate first{2026, 1, 1};
    while (schedule::SunTimesFor(*s.place, first).kind != schedule::SunDay::kRisesAndSets) ++first.day;
    const Seconds firstDay = schedule::DaysFromCivil(first) * kDay;
    const double sunrise = schedule::SunTimesFor(*s.place, first).sunriseUtcMinutes;
    EXPECT_EQ(schedule::PlanAt(s, firstDay, 0).level, 60) << first.day;
    EXPECT_EQ(schedule::PlanAt(s, firstDay + static_cast<Seconds>(sunrise + 20) * kMinute, 0).level, 0);
    // Days without a transition are looked at again once a day.
    const schedule::Plan plan = schedule::PlanAt(s, june, 0);
    EXPECT_GT(plan.nextChange, june);
    EXPECT_LE(plan.nextChange, june + kDay);
}

TEST(NightSettings, ValuesFromTextWithDefaultsForTheUnusable)
{
    using Conf = std::map<std::string, std::string>;
    const struct {
        Conf conf;
        bool on, place;
        int nightStart, nightEnd, nightLevel, dayLevel, transition;
    } kCases[] = {
        {{}, false, false, 21 * 60, 7 * 60, 60, 0, 30},
        {{{"schedule", "1"}, {"latitude", "39.9"}, {"longitude", "116.4"}, {"nightStart", "22:15"},
          {"nightEnd", "6:05"}, {"nightLevel", "100"}, {"dayLevel", "10"}, {"transition", "180"}},
         true, true, 22 * 60 + 15, 6 * 60 + 5, 100, 10, 180},
        {{{"schedule", "yes"}, {"latitude", "39.9"}}, false, false, 21 * 60, 7 * 60, 60, 0, 30},
        {{{"latitude", "91"}, {"longitude", "0"}, {"transition", "181"}, {"nightLevel", "-1"}},
         false, false, 21 * 60, 7 * 60, 60, 0, 30},
        {{{"latitude", "-90"}, {"longitude", "-180"}, {"transition", "0"}, {"dayLevel", "100"}},
         false, true, 21 * 60, 7 * 60, 60, 100, 0},
        {{{"latitude", "1e400"}, {"longitude", "nan"}, {"nightStart", "24:00"}, {"nightEnd", "7:60"},
          {"nightLevel", "6o"}, {"dayLevel", " 5"}, {"transition", "30min"}},
         false, false, 21 * 60, 7 * 60, 60, 0, 30},
        {{{"latitude", "10"}, {"longitude", "east"}, {"nightStart", "21"}, {"nightEnd", ":30"}},
         false, false, 21 * 60, 7 * 60, 60, 0, 30},
    };
    for (const auto& c : kCases) {
        const schedule::Settings s = schedule::ParseSettings([&](const char* key) {
            const auto it = c.conf.find(key);
            return it == c.conf.end() ? std::string() : it->second;
        });
        SCOPED_TRACE(testing::Message() << "case with " << c.conf.size() << " keys, nightStart " << c.nightStart);
        EXPECT_EQ(s.on, c.on);
        EXPECT_EQ(s.place.has_value(), c.place);
        EXPECT_EQ(s.nightStart, c.nightStart);
        EXPECT_EQ(s.nightEnd, c.nightEnd);
        EXPECT_EQ(s.nightLevel, c.nightLevel);
        EXPECT_EQ(s.dayLevel, c.dayLevel);
        EXPECT_EQ(s.transition, c.transition);
    }
}

TEST(NightSettings, DefaultsWrittenReadBackAsTheDefaults)
{
    std::map<std::string, std::string> conf;
    for (const auto& d : schedule::DefaultValues()) conf[d.key] = d.text;
    conf[settings::kSchedule] = "1";
    const schedule::Settings s = schedule::ParseSettings([&](const char* key) { return conf[key]; });
    const schedule::Settings defaults;
    EXPECT_TRUE(s.on);
    EXPECT_FALSE(s.place);
    EXPECT_EQ(s.nightStart, defaults.nightStart);
    EXPECT_EQ(s.nightEnd, defaults.nightEnd);
    EXPECT_EQ(s.nightLevel, defaults.nightLevel);
    EXPECT_EQ(s.dayLevel, defaults.dayLevel);
    EXPECT_EQ(s.transition, defaults.transition);
    EXPECT_EQ(conf.size(), 8u);
}

TEST(CivilDays, RoundTripAcrossLeapYearsAndEras)
{
    const struct {
        schedule::CivilDate date;
        Seconds days;
    } kCases[] = {{{1970, 1, 1}, 0}, {{2000, 2, 29}, 11016}, {{2026, 3, 20}, 20532}, {{1969, 12, 31}, -1},
                  {{2100, 3, 1}, 47541}};
    for (const auto& c : kCases) {
        EXPECT_EQ(schedule::DaysFromCivil(c.date), c.days) << c.days;
        const schedule::CivilDate back = schedule::CivilFromDays(c.days);
        EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day,
                  c.date.year * 10000 + c.date.month * 100 + c.date.day);
    }
}

}  // namespace
