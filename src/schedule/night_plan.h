// The night schedule: its settings read from their text, and the filter
// level it asks for at any moment, with the moment of its next change.
// Times are seconds since 1970-01-01 UTC; fixed hours are local time, given
// as the offset of local time from UTC.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "schedule/sun_times.h"

namespace schedule {

using Seconds = std::int64_t;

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

// One move of the level from `from` to `to`, linear over `duration`.
struct Transition {
    Seconds start;
    Seconds duration;
    int from;
    int to;
};

// The transitions of the days around `now`, in order of their start.
std::vector<Transition> TransitionsAround(const Settings& settings, Seconds now, int utcOffsetMinutes);

struct Plan {
    int level;             // the level the schedule asks for at `now`
    Seconds nextChange;    // when to look again: the level may change then
    Seconds nextBoundary;  // the start of the next sunset or sunrise
};

Plan PlanAt(const Settings& settings, Seconds now, int utcOffsetMinutes);

}  // namespace schedule
