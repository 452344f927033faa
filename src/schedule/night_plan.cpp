#include "schedule/night_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "settings/keys.h"

namespace schedule {
namespace {

// Transitions are looked for from a day before now (one that started
// earlier is over) to two days after; farther than that the schedule looks
// again once a day.
constexpr int kDaysBefore = 1;
constexpr int kDaysAfter = 2;
constexpr Seconds kQuietRecheck = kSecondsPerDay;
// Beyond them, a polar day or night is searched this far for its end.
constexpr Seconds kFarthestBoundary = 370 * kSecondsPerDay;
constexpr Seconds kSearchChunk = 30 * kSecondsPerDay;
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

Transition SunTransition(const Settings& s, const SunEvent& e)
{
    const Seconds span = s.transition * kSecondsPerMinute;
    return e.rises ? Transition{e.at - span / 2, span, s.nightLevel, s.dayLevel, e.at}
                   : Transition{e.at - span / 2, span, s.dayLevel, s.nightLevel, e.at};
}

// Sunset and sunrise move the level between the day and night levels across
// a span centred on them; before the first, the sun itself says which.
Transitions SunTransitions(const Settings& s, Seconds now)
{
    const Seconds from = now - kDaysBefore * kSecondsPerDay;
    Transitions out{SunIsUp(*s.place, from) ? s.dayLevel : s.nightLevel, {}};
    for (const SunEvent& e : SunEvents(*s.place, from, now + kDaysAfter * kSecondsPerDay))
        out.list.push_back(SunTransition(s, e));
    return out;
}

// Fixed hours start their transition at the hour itself, each day's hours
// converted with the offset in force then.
Transitions FixedTransitions(const Settings& s, Seconds now, const TimeZone& zone)
{
    Transitions out{s.dayLevel, {}};
    if (s.nightStart == s.nightEnd) return out;
    const Seconds span = s.transition * kSecondsPerMinute;
    const std::int64_t today = zone.LocalDay(now);
    for (std::int64_t day = today - kDaysBefore - 1; day <= today + kDaysAfter; ++day) {
        const Seconds start = zone.ToUtc(day, s.nightStart);
        const Seconds end = zone.ToUtc(day, s.nightEnd);
        out.list.push_back({start, span, s.dayLevel, s.nightLevel, start});
        out.list.push_back({end, span, s.nightLevel, s.dayLevel, end});
    }
    std::stable_sort(out.list.begin(), out.list.end(),
                     [](const Transition& a, const Transition& b) { return a.start < b.start; });
    out.levelBefore = out.list.front().from;
    return out;
}

// The transition that started last at `at`, moving on from the level the
// one before it had reached (never from a jump); nothing before the first.
std::optional<Transition> InForce(const Transitions& all, Seconds at)
{
    std::optional<Transition> current;
    for (const Transition& t : all.list) {
        if (t.start > at) break;
        const int reached = current ? LevelDuring(*current, t.start) : all.levelBefore;
        current = t;
        current->from = reached;
    }
    return current;
}

int LevelAt(const Transitions& all, Seconds at)
{
    const std::optional<Transition> current = InForce(all, at);
    return current ? LevelDuring(*current, at) : all.levelBefore;
}

// The schedule's transition from `boundary` on: the rest of the one there.
Transition RestFrom(const Transitions& all, const Transition& t)
{
    const Seconds end = t.start + t.duration;
    return {t.boundary, end - t.boundary, LevelAt(all, t.boundary), LevelAt(all, end), t.boundary};
}

// A polar day or night ends beyond the days looked at: its first event.
std::optional<Transition> FarSunTransition(const Settings& s, Seconds from)
{
    for (Seconds chunk = from; chunk < from + kFarthestBoundary; chunk += kSearchChunk) {
        const std::vector<SunEvent> events = SunEvents(*s.place, chunk, chunk + kSearchChunk);
        if (!events.empty()) return SunTransition(s, events.front());
    }
    return std::nullopt;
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

int LevelDuring(const Transition& t, Seconds at)
{
    if (at < t.start) return t.from;
    if (at >= t.start + t.duration) return t.to;
    const double done = static_cast<double>(at - t.start) / static_cast<double>(t.duration);
    return static_cast<int>(std::lround(t.from + (t.to - t.from) * done));
}

Seconds NextStep(const Transition& t, Seconds at)
{
    const Seconds end = t.start + t.duration;
    if (at >= end) return kNever;
    if (at < t.start) return t.start;
    const int level = LevelDuring(t, at);
    Seconds change = at + kStep;
    while (change < end && LevelDuring(t, change) == level) change += kStep;
    return std::min(change, end);
}

Transitions TransitionsAround(const Settings& settings, Seconds now, const TimeZone& zone)
{
    return settings.place ? SunTransitions(settings, now) : FixedTransitions(settings, now, zone);
}

Plan PlanAt(const Settings& settings, Seconds now, const TimeZone& zone)
{
    const Transitions all = TransitionsAround(settings, now, zone);
    const std::optional<Transition> current = InForce(all, now);
    const int level = current ? LevelDuring(*current, now) : all.levelBefore;

    const auto next = std::find_if(all.list.begin(), all.list.end(), [&](const Transition& t) { return t.start > now; });
    Seconds change = next != all.list.end() ? next->start : now + kQuietRecheck;
    if (current) change = std::min(change, NextStep(*current, now));
    change = std::min({change, now + kQuietRecheck, zone.NextOffsetChange(now)});

    Plan plan{level, change, kNever, {kNever, 0, level, level, kNever}};
    const auto boundary =
        std::find_if(all.list.begin(), all.list.end(), [&](const Transition& t) { return t.boundary > now; });
    if (boundary != all.list.end()) {
        plan.nextBoundary = boundary->boundary;
        plan.handOver = RestFrom(all, *boundary);
    } else if (settings.place) {
        if (const auto far = FarSunTransition(settings, now + kDaysAfter * kSecondsPerDay)) {
            plan.nextBoundary = far->boundary;
            plan.handOver = RestFrom({level, {*far}}, *far);
        }
    }
    return plan;
}

}  // namespace schedule
