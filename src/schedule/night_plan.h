// The night schedule: its settings read from their text, and the filter
// level it asks for at any moment, with the moment of its next change.
// Times are seconds since 1970-01-01 UTC; fixed hours are local time in a
// time zone given with its rules. `nightStart` equal to `nightEnd` means no
// night: the day level all the time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "schedule/sun_times.h"
#include "schedule/time_zone.h"

namespace schedule {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDefaultNightStart = 21 * 60;  // minutes after local midnight
constexpr int kDefaultNightEnd = 7 * 60;
constexpr int kDefaultNightLevel = 60;
constexpr int kDefaultDayLevel = 0;
constexpr int kDefaultTransition = 30;  // minutes
constexpr int kMaxTransition = 180;

struct Settings {
    bool on = false;
    // Both coordinates valid: night runs from sunset to sunrise.
    std::optional<Place> place;
    int nightStart = kDefaultNightStart;
    int nightEnd = kDefaultNightEnd;
    int nightLevel = kDefaultNightLevel;
    int dayLevel = kDefaultDayLevel;
    int transition = kDefaultTransition;
};

// Reads each setting through `value` (the text stored under a key, empty
// when there is none). A value that is missing, unreadable or out of range
// gives the default; a place needs both coordinates valid.
Settings ParseSettings(const std::function<std::string(const char* key)>& value);

// The values written when the user turns the schedule on, for the keys that
// hold none yet; the coordinates stay empty for the user to fill in.
struct DefaultValue {
    const char* key;
    const char* text;
};
std::vector<DefaultValue> DefaultValues();

// One move of the level from `from` to `to`, linear over `duration`, for
// the sunset, sunrise or fixed hour at `boundary`: sun transitions are
// centred on the event, fixed hours start theirs at the hour.
struct Transition {
    Seconds start;
    Seconds duration;
    int from;
    int to;
    Seconds boundary;
};

// The level a transition gives at `at` (`from` before it, `to` after it),
// and the first whole step (a minute at most) after `at` at which that
// level differs, or the transition's end.
int LevelDuring(const Transition& t, Seconds at);
Seconds NextStep(const Transition& t, Seconds at);

// The transitions of the days around `now`, in order of their start, and
// the level before the first of them.
struct Transitions {
    int levelBefore;
    std::vector<Transition> list;
};
Transitions TransitionsAround(const Settings& settings, Seconds now, const TimeZone& zone);

// What the schedule asks for at `now`.
//
// A level set by hand holds until `nextBoundary` and then hands back over
// `handOver`, which is the schedule's own level over the rest of the
// transition at that boundary: from `handOver.from` (its level at the
// boundary) to `handOver.to` (its level at the transition's end) across
// `handOver.duration` from `handOver.start` (= `nextBoundary`). For a
// gentle hand-over, the caller moves from the hand level `h` instead:
//
//     Transition back = plan.handOver;
//     back.from = h;
//     level = LevelDuring(back, now);   // until back.start + back.duration
//     timer = NextStep(back, now);      // then PlanAt again
//
// Keep `handOver` from the plan taken when the level was set by hand: from
// the boundary on, plans look at the boundary after it. With a transition
// of 0 the duration is 0: the caller uses a short fade of its own from `h`
// to `handOver.to`. With no boundary ahead (nightStart
// equal to nightEnd, no night at all) `nextBoundary` is kNever.
struct Plan {
    int level;             // the level the schedule asks for at `now`
    Seconds nextChange;    // when to look again: the level or the offset may change then
    Seconds nextBoundary;  // the next sunset, sunrise or fixed hour itself, after `now`
    Transition handOver;   // the schedule's transition from `nextBoundary` on
};

// Fixed hours are local times of `zone`, each converted with the offset in
// force at that instant; `nextChange` comes no later than the zone's next
// offset change.
Plan PlanAt(const Settings& settings, Seconds now, const TimeZone& zone);

}  // namespace schedule
