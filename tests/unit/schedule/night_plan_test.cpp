#include "schedule/night_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/keys.h"
#include "zone_tables.h"

namespace {

using schedule::Seconds;

constexpr Seconds kMinute = 60;
constexpr Seconds kHour = 60 * kMinute;
constexpr Seconds kDay = 24 * kHour;
// Beijing time, UTC+8, where a local day starts at 16:00 UTC the day before.
constexpr int kBeijing = 8 * 60;
const schedule::TimeZone kBeijingZone = schedule::TimeZone::Fixed(kBeijing);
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
        EXPECT_EQ(schedule::PlanAt(FixedHours(), c.at, kBeijingZone).level, c.level) << Clock(c.at);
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
        EXPECT_EQ(schedule::PlanAt(FixedHours(0), c.at, kBeijingZone).level, c.level) << Clock(c.at);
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
        const schedule::Plan plan = schedule::PlanAt(s, c.at, kBeijingZone);
        EXPECT_EQ(Clock(plan.nextChange), Clock(c.nextChange)) << Clock(c.at) << " transition " << c.transition;
        EXPECT_EQ(Clock(plan.nextBoundary), Clock(c.nextBoundary)) << Clock(c.at);
    }
}

TEST(NightPlan, AShortNightTurnsBackFromTheLevelReached)
{
    schedule::Settings s = FixedHours(30);
    s.nightEnd = 21 * 60 + 10;  // ten minutes of night
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 10), kBeijingZone).level, 20);
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 25), kBeijingZone).level, 10);
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 40), kBeijingZone).level, 0);
}

// Sydney (UTC+10 in June, longitude well east): the level around its own
// sunset and sunrise, the times taken from the sun-time calculation.
TEST(NightPlan, SunTransitionsAreCentredOnSunsetAndSunrise)
{
    schedule::Settings s = FixedHours(30);
    s.place = schedule::Place{-33.87, 151.21};
    const Seconds noon = zones::Utc(2026, 6, 21, 2, 0);  // about noon in Sydney
    const std::vector<schedule::SunEvent> events = schedule::SunEvents(*s.place, noon, noon + kDay);
    ASSERT_EQ(events.size(), 2u);
    ASSERT_FALSE(events[0].rises);
    const Seconds sunset = events[0].at, sunrise = events[1].at;
    const struct {
        Seconds at;
        int level;
    } kCases[] = {
        {sunset - 16 * kMinute, 0}, {sunset, 30},  {sunset + 15 * kMinute, 60}, {sunset + 6 * kHour, 60},
        {sunrise - 16 * kMinute, 60}, {sunrise, 30}, {sunrise + 15 * kMinute, 0}, {sunrise + 4 * kHour, 0},
    };
    const schedule::TimeZone sydney = schedule::TimeZone::Fixed(600);
    for (const auto& c : kCases)
        EXPECT_NEAR(schedule::PlanAt(s, c.at, sydney).level, c.level, 1) << zones::Text(c.at);
    // The fixed hours and the time zone play no part.
    EXPECT_EQ(schedule::PlanAt(s, Local(21, 0), sydney).level,
              schedule::PlanAt(s, Local(21, 0), schedule::TimeZone::Fixed(0)).level);
}

// The midnight sun begins and ends with days that have only a sunset or
// only a sunrise; the level follows the sun itself, not a verdict on each
// day. The spans are the ephemeris's (PyEphem) for 2026, 20 minutes in from
// each end: the sun up (day level) or down (night level) throughout.
TEST(NightPlan, PolarDaysAndNightsFollowTheSunItself)
{
    const struct {
        const char* name;
        schedule::Place place;
        Seconds from, to;
        int level;
    } kSpans[] = {
        {"Tromso, polar day", {69.65, 18.96}, zones::Utc(2026, 5, 17, 22, 52), zones::Utc(2026, 7, 25, 22, 37), 0},
        {"Tromso, polar night", {69.65, 18.96}, zones::Utc(2026, 11, 27, 10, 41), zones::Utc(2027, 1, 1, 0, 0), 60},
        {"Svalbard, polar day", {78.22, 15.63}, zones::Utc(2026, 4, 17, 23, 40), zones::Utc(2026, 8, 24, 22, 28), 0},
        {"71 N, polar day", {71.0, 25.8}, zones::Utc(2026, 5, 11, 22, 38), zones::Utc(2026, 7, 31, 22, 0), 0},
        {"Ross Island, polar night", {-77.85, 166.67}, zones::Utc(2026, 4, 24, 1, 30), zones::Utc(2026, 8, 19, 0, 20), 60},
        {"Ross Island, polar day", {-77.85, 166.67}, zones::Utc(2026, 10, 22, 13, 14), zones::Utc(2026, 12, 31, 0, 0), 0},
    };
    const schedule::TimeZone utc = schedule::TimeZone::Fixed(0);
    for (const auto& span : kSpans) {
        schedule::Settings s = FixedHours(30);
        s.place = span.place;
        const Seconds from = span.from + 20 * kMinute, to = span.to - 20 * kMinute;
        // Every ten minutes of the first and the last four days, where days
        // judged one by one went wrong; every five hours in between.
        for (Seconds at = from; at < to;) {
            const schedule::Plan plan = schedule::PlanAt(s, at, utc);
            ASSERT_EQ(plan.level, span.level) << span.name << " at " << zones::Text(at);
            EXPECT_GT(plan.nextChange, at);
            EXPECT_LE(plan.nextChange, at + kDay);
            const bool edge = at < from + 4 * kDay || at > to - 4 * kDay;
            at += edge ? 10 * kMinute : 5 * kHour;
        }
    }
}

TEST(NightPlan, PolarNightEndsWithItsFirstSunrise)
{
    schedule::Settings s = FixedHours(30);
    s.place = schedule::Place{69.65, 18.96};
    const schedule::TimeZone utc = schedule::TimeZone::Fixed(0);
    const Seconds december = zones::Utc(2026, 12, 21, 12, 0);
    const schedule::Plan plan = schedule::PlanAt(s, december, utc);
    EXPECT_EQ(plan.level, 60);
    // The first sunrise lies weeks ahead; it is the boundary a hand-set level holds to.
    const std::vector<schedule::SunEvent> first = schedule::SunEvents(*s.place, december, december + 60 * kDay);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.front().rises);
    EXPECT_EQ(zones::Text(plan.nextBoundary), zones::Text(first.front().at));
    EXPECT_EQ(schedule::PlanAt(s, first.front().at + 20 * kMinute, utc).level, 0);
    EXPECT_EQ(schedule::PlanAt(s, first.front().at - 20 * kMinute, utc).level, 60);
}

// What the program sees when it looks again only when the plan asks: the
// moments the level changes, and the level from then on.
std::vector<std::pair<std::string, int>> Walk(const schedule::Settings& s, const schedule::TimeZone& zone, Seconds from,
                                              Seconds to)
{
    std::vector<std::pair<std::string, int>> changes;
    int shown = -1;
    for (Seconds now = from; now < to;) {
        const schedule::Plan plan = schedule::PlanAt(s, now, zone);
        if (plan.level != shown) changes.emplace_back(zones::Text(now), plan.level);
        shown = plan.level;
        if (plan.nextChange <= now) break;
        now = plan.nextChange;
    }
    return changes;
}

using Changes = std::vector<std::pair<std::string, int>>;

// Berlin moves its clocks from 02:00 to 03:00 on 29 March 2026: the 07:00
// change comes at 07:00 CEST (05:00 UTC), with its fade.
TEST(NightPlanClockChanges, SpringForwardInBerlin)
{
    const schedule::TimeZone berlin = zones::Zone(zones::kBerlin);
    schedule::Settings s = FixedHours(0);
    EXPECT_EQ(Walk(s, berlin, zones::Utc(2026, 3, 28, 22, 0), zones::Utc(2026, 3, 29, 12, 0)),
              (Changes{{"2026-03-28 22:00:00", 60}, {"2026-03-29 05:00:00", 0}}));
    s.transition = 30;
    s.nightLevel = 30;  // a level a minute
    const Changes fade = Walk(s, berlin, zones::Utc(2026, 3, 29, 4, 0), zones::Utc(2026, 3, 29, 6, 0));
    ASSERT_EQ(fade.size(), 31u);
    EXPECT_EQ(fade[1], (std::pair<std::string, int>{"2026-03-29 05:01:00", 29}));
    EXPECT_EQ(fade.back(), (std::pair<std::string, int>{"2026-03-29 05:30:00", 0}));
    // The timer never sleeps past the change of offset.
    const schedule::Plan plan = schedule::PlanAt(FixedHours(0), zones::Utc(2026, 3, 28, 22, 0), berlin);
    EXPECT_EQ(zones::Text(plan.nextChange), "2026-03-29 01:00:00");
    EXPECT_EQ(zones::Text(plan.nextBoundary), "2026-03-29 05:00:00");
}

// Santiago moves its clocks from 24:00 back to 23:00 on 4 April 2026: a
// night that starts at 23:30 starts at the first 23:30, once.
TEST(NightPlanClockChanges, FallBackInSantiago)
{
    const schedule::TimeZone santiago = zones::Zone(zones::kSantiago);
    schedule::Settings s = FixedHours(30);
    s.nightStart = 23 * 60 + 30;
    s.nightLevel = 30;
    const Changes walk = Walk(s, santiago, zones::Utc(2026, 4, 4, 23, 0), zones::Utc(2026, 4, 5, 14, 0));
    ASSERT_GE(walk.size(), 3u);
    EXPECT_EQ(walk[0], (std::pair<std::string, int>{"2026-04-04 23:00:00", 0}));
    EXPECT_EQ(walk[1], (std::pair<std::string, int>{"2026-04-05 02:31:00", 1}));
    EXPECT_EQ(walk[30], (std::pair<std::string, int>{"2026-04-05 03:00:00", 30}));
    // Night until 07:00 -4; the level only ever rises, then only falls.
    EXPECT_EQ(walk[31], (std::pair<std::string, int>{"2026-04-05 11:01:00", 29}));
    EXPECT_EQ(walk.back(), (std::pair<std::string, int>{"2026-04-05 11:30:00", 0}));
    EXPECT_EQ(walk.size(), 61u);
}

// Half-hour changes, and a zone without daylight saving time.
TEST(NightPlanClockChanges, LordHoweAndAZoneWithoutChanges)
{
    const schedule::TimeZone lordHowe = zones::Zone(zones::kLordHowe);
    schedule::Settings s = FixedHours(0);
    s.nightEnd = 2 * 60 + 15;  // skipped on 4 October: 02:30 +11
    EXPECT_EQ(Walk(s, lordHowe, zones::Utc(2026, 10, 3, 12, 0), zones::Utc(2026, 10, 3, 18, 0)),
              (Changes{{"2026-10-03 12:00:00", 60}, {"2026-10-03 15:30:00", 0}}));
    s.nightEnd = 1 * 60 + 45;  // twice on 5 April: the first, at +11
    EXPECT_EQ(Walk(s, lordHowe, zones::Utc(2026, 4, 4, 12, 0), zones::Utc(2026, 4, 4, 18, 0)),
              (Changes{{"2026-04-04 12:00:00", 60}, {"2026-04-04 14:45:00", 0}}));

    const schedule::TimeZone shanghai = zones::Zone(zones::kShanghai);
    EXPECT_EQ(Walk(FixedHours(0), shanghai, zones::Utc(2026, 3, 28, 12, 0), zones::Utc(2026, 3, 29, 12, 0)),
              (Changes{{"2026-03-28 12:00:00", 0}, {"2026-03-28 13:00:00", 60}, {"2026-03-28 23:00:00", 0}}));
}

// A level set by hand holds to the next sunset, sunrise or fixed hour
// itself, and hands over across the rest of the transition there.
TEST(NightPlanHandOver, BoundaryIsTheEventItselfWithTheRestOfItsTransition)
{
    // Fixed hours: the boundary is the hour, the transition all of it.
    schedule::Plan plan = schedule::PlanAt(FixedHours(30), Local(15, 0), kBeijingZone);
    EXPECT_EQ(Clock(plan.nextBoundary), "21:00:00");
    EXPECT_EQ(Clock(plan.handOver.start), "21:00:00");
    EXPECT_EQ(plan.handOver.duration, 30 * kMinute);
    EXPECT_EQ(plan.handOver.from, 0);
    EXPECT_EQ(plan.handOver.to, 60);
    plan = schedule::PlanAt(FixedHours(30), Local(21, 10), kBeijingZone);
    EXPECT_EQ(Clock(plan.nextBoundary), "31:00:00");

    // The sun: the boundary is the sunset, even in the first half of its
    // transition, and the hand-over the second half.
    schedule::Settings s = FixedHours(30);
    s.place = schedule::Place{39.9, 116.4};
    const Seconds noon = Local(12, 0);
    const std::vector<schedule::SunEvent> events = schedule::SunEvents(*s.place, noon, noon + kDay);
    ASSERT_GE(events.size(), 2u);
    const Seconds sunset = events[0].at;
    for (const Seconds at : {noon, sunset - 10 * kMinute}) {
        plan = schedule::PlanAt(s, at, kBeijingZone);
        EXPECT_EQ(Clock(plan.nextBoundary), Clock(sunset)) << Clock(at);
        EXPECT_EQ(plan.handOver.start, sunset);
        EXPECT_EQ(plan.handOver.duration, 15 * kMinute);
        EXPECT_EQ(plan.handOver.from, 30);
        EXPECT_EQ(plan.handOver.to, 60);
    }
    plan = schedule::PlanAt(s, sunset + kMinute, kBeijingZone);
    EXPECT_EQ(plan.nextBoundary, events[1].at);

    // From a hand level of 90 to the schedule over the rest of the transition.
    schedule::Transition back = schedule::PlanAt(s, noon, kBeijingZone).handOver;
    back.from = 90;
    const struct {
        Seconds at;
        int level;
        Seconds next;
    } kSteps[] = {{sunset, 90, sunset + kMinute},
                  {sunset + kMinute, 88, sunset + 2 * kMinute},
                  {sunset + 15 * kMinute, 60, schedule::kNever}};
    for (const auto& step : kSteps) {
        EXPECT_EQ(schedule::LevelDuring(back, step.at), step.level) << Clock(step.at);
        EXPECT_EQ(schedule::NextStep(back, step.at), step.next) << Clock(step.at);
    }

    // With a transition of 0 there is no rest: the caller fades briefly.
    plan = schedule::PlanAt(FixedHours(0), Local(15, 0), kBeijingZone);
    EXPECT_EQ(plan.handOver.duration, 0);
    EXPECT_EQ(plan.handOver.to, 60);
}

// The same night start and end: no night at all, so no boundary either.
TEST(NightPlan, SameStartAndEndMeansNoNight)
{
    for (const int transition : {0, 30}) {
        schedule::Settings s = FixedHours(transition);
        s.nightStart = s.nightEnd = 22 * 60;
        s.dayLevel = 20;
        for (Seconds at = Local(0, 0); at < Local(48, 0); at += 20 * kMinute) {
            const schedule::Plan plan = schedule::PlanAt(s, at, kBeijingZone);
            ASSERT_EQ(plan.level, 20) << Clock(at);
            EXPECT_EQ(plan.nextBoundary, schedule::kNever) << Clock(at);
            EXPECT_EQ(plan.nextChange, at + kDay) << Clock(at);
        }
    }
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
