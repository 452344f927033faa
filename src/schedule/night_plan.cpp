#include "schedule/night_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "settings/keys.h"

namespace schedule {
namespace {

constexpr Seconds kSecondsPerMinute = 60;
constexpr Seconds kSecondsPerDay = 86400;
// Transitions are looked for this many days either side of now; farther
// than that the schedule looks again once a day.
constexpr int kDaysAround = 3;
constexpr Seconds kQuietRecheck = kSecondsPerDay;
// During a transition the level changes at most once a minute.
constexpr Seconds kStep = kSecondsPerMinute;
constexpr int kMinLevel = 0;
constexpr int kMaxLevel = 100;

std::optional<int> ParseInt(const std::string& text, int low, int high)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<double> ParseDegrees(const std::string& text, double limit)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

// "HH:MM" (or "H:MM"), 00:00 to 23:59, as minutes after midnight.
std::optional<int> ParseClock(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() - colon != 3) return std::nullopt;
    const auto hours = ParseInt(text.substr(0, colon), 0, 23);
    const auto minutes = ParseInt(text.substr(colon + 1), 0, 59);
    if (!hours || !minutes) return std::nullopt;
    return *hours * 60 + *minutes;
}

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Sunset and sunrise move the level between the day and night levels across
// a span centred on them.
void AddSunTransitions(const Settings& s, Seconds now, std::vector<Transition>& out)
{
    const Seconds span = s.transition * kSecondsPerMinute;
    const Seconds today = FloorDiv(now, kSecondsPerDay);
    for (Seconds day = today - kDaysAround; day <= today + kDaysAround; ++day) {
        const SunTimes sun = SunTimesFor(*s.place, CivilFromDays(day));
        if (sun.kind != SunDay::kRisesAndSets) continue;
        const Seconds midnight = day * kSecondsPerDay;
        const auto at = [&](double minutes) { return midnight + std::llround(minutes * kSecondsPerMinute) - span / 2; };
        out.push_back({at(sun.sunsetUtcMinutes), span, s.dayLevel, s.nightLevel});
        out.push_back({at(sun.sunriseUtcMinutes), span, s.nightLevel, s.dayLevel});
    }
}

// Fixed hours start their transition at the hour itself.
void AddFixedTransitions(const Settings& s, Seconds now, int utcOffsetMinutes, std::vector<Transition>& out)
{
    const Seconds span = s.transition * kSecondsPerMinute;
    const Seconds offset = utcOffsetMinutes * kSecondsPerMinute;
    const Seconds today = FloorDiv(now + offset, kSecondsPerDay);
    for (Seconds day = today - kDaysAround; day <= today + kDaysAround; ++day) {
        const Seconds midnight = day * kSecondsPerDay - offset;
        out.push_back({midnight + s.nightStart * kSecondsPerMinute, span, s.dayLevel, s.nightLevel});
        out.push_back({midnight + s.nightEnd * kSecondsPerMinute, span, s.nightLevel, s.dayLevel});
    }
}

int LevelDuring(const Transition& t, Seconds at)
{
    if (at >= t.start + t.duration) return t.to;
    const double done = static_cast<double>(at - t.start) / static_cast<double>(t.duration);
    return static_cast<int>(std::lround(t.from + (t.to - t.from) * done));
}

// With no transition for days, the sun neither sets nor rises: the level
// of the polar day or night.
int LevelWithoutTransition(const Settings& s, Seconds now)
{
    if (!s.place) return s.dayLevel;
    const SunTimes sun = SunTimesFor(*s.place, CivilFromDays(FloorDiv(now, kSecondsPerDay)));
    return sun.kind == SunDay::kPolarNight ? s.nightLevel : s.dayLevel;
}

}  // namespace

Settings ParseSettings(const std::function<std::string(const char* key)>& value)
{
    Settings s;
    s.on = value(settings::kSchedule) == "1";
    const auto latitude = ParseDegrees(value(settings::kLatitude), 90);
    const auto longitude = ParseDegrees(value(settings::kLongitude), 180);
    if (latitude && longitude) s.place = Place{*latitude, *longitude};
    s.nightStart = ParseClock(value(settings::kNightStart)).value_or(kDefaultNightStart);
    s.nightEnd = ParseClock(value(settings::kNightEnd)).value_or(kDefaultNightEnd);
    s.nightLevel = ParseInt(value(settings::kNightLevel), kMinLevel, kMaxLevel).value_or(kDefaultNightLevel);
    s.dayLevel = ParseInt(value(settings::kDayLevel), kMinLevel, kMaxLevel).value_or(kDefaultDayLevel);
    s.transition = ParseInt(value(settings::kTransition), 0, kMaxTransition).value_or(kDefaultTransition);
    return s;
}

std::vector<DefaultValue> DefaultValues()
{
    return {{settings::kLatitude, ""},      {settings::kLongitude, ""},  {settings::kNightStart, "21:00"},
            {settings::kNightEnd, "07:00"}, {settings::kNightLevel, "60"}, {settings::kDayLevel, "0"},
            {settings::kTransition, "30"}};
}

std::vector<Transition> TransitionsAround(const Settings& settings, Seconds now, int utcOffsetMinutes)
{
    std::vector<Transition> out;
    if (settings.place) AddSunTransitions(settings, now, out);
    else AddFixedTransitions(settings, now, utcOffsetMinutes, out);
    std::stable_sort(out.begin(), out.end(), [](const Transition& a, const Transition& b) { return a.start < b.start; });
    return out;
}

// The transition that started last decides.
Plan PlanAt(const Settings& settings, Seconds now, int utcOffsetMinutes)
{
    const std::vector<Transition> all = TransitionsAround(settings, now, utcOffsetMinutes);
    const auto next = std::upper_bound(all.begin(), all.end(), now,
                                       [](Seconds t, const Transition& tr) { return t < tr.start; });
    const Seconds boundary = next != all.end() ? next->start : now + kQuietRecheck;
    if (next == all.begin()) {
        // Nothing for days before, but a sunrise or sunset ahead: the level
        // it starts from (the night that ends with the first sunrise).
        const int level = next != all.end() ? next->from : LevelWithoutTransition(settings, now);
        return {level, boundary, boundary};
    }

    // A transition that starts before the one ahead of it is over moves on
    // from the level reached, never from a jump.
    Transition current = all.front();
    for (auto t = all.begin() + 1; t != next; ++t) {
        const int reached = LevelDuring(current, t->start);
        current = *t;
        current.from = reached;
    }
    const int level = LevelDuring(current, now);
    const Seconds end = current.start + current.duration;
    if (now >= end) return {level, boundary, boundary};

    // In a transition: the first whole step from now at which the level
    // differs, or its end, whichever comes first.
    Seconds change = now + kStep;
    while (change < end && LevelDuring(current, change) == level) change += kStep;
    return {level, std::min({change, end, boundary}), boundary};
}

}  // namespace schedule
