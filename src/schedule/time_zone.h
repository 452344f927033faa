// Local wall-clock time and UTC by a time zone's rules, in the form Windows
// gives them for each year: a bias, the standard and daylight biases, and
// the dates on which daylight time starts and ends. Each instant gets the
// offset in force at that instant, so a week that spans a clock change is
// planned with both offsets.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "schedule/calendar.h"

namespace schedule {

// When a change happens, as a SYSTEMTIME of the zone's rules: with `year` 0,
// the `day`-th (1..5, 5 = the last) `dayOfWeek` (0 = Sunday) of `month`;
// otherwise that date of that year only. The time is the local time before
// the change; 23:59:59.999 stands for midnight at the day's end, hence any
// milliseconds round up to the next second. `month` 0: no change.
struct ZoneDate {
    int year = 0, month = 0, dayOfWeek = 0, day = 0;
    int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// One year's rules: UTC = local time + bias (minutes). Standard time has
// bias + standardBias, daylight time bias + daylightBias.
struct ZoneRules {
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    ZoneDate standardDate;  // daylight time ends
    ZoneDate daylightDate;  // daylight time starts
};

class TimeZone {
public:
    using RulesForYear = std::function<ZoneRules(int year)>;

    explicit TimeZone(RulesForYear rules) : rules_(std::move(rules)) {}
    // A zone that is always `offsetMinutes` ahead of UTC.
    static TimeZone Fixed(int offsetMinutes);

    // Local time minus UTC at `utc`, in minutes.
    int OffsetAt(Seconds utc) const;
    // The first moment after `utc` at which the offset changes; kNever when
    // it does not change within the next two years.
    Seconds NextOffsetChange(Seconds utc) const;
    // The local day (days since 1970-01-01 of the local date) at `utc`.
    std::int64_t LocalDay(Seconds utc) const;
    // The moment the clocks show `minuteOfDay` on `localDay`. A time the
    // clocks skip (moved forward) means the first moment after the gap; a
    // time they show twice (moved back) means its first occurrence.
    Seconds ToUtc(std::int64_t localDay, int minuteOfDay) const;

private:
    struct Change {
        Seconds at;  // from this moment on
        int offset;  // minutes
    };
    // The offsets of the years from `first` to `last`, one entry per real
    // change, the first entry giving the offset before them.
    std::vector<Change> Changes(int first, int last) const;
    const std::vector<Change>& ChangesOfYear(int year) const;

    RulesForYear rules_;
    mutable std::map<int, std::vector<Change>> years_;
};

}  // namespace schedule
