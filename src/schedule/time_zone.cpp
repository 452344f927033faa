#include "schedule/time_zone.h"

#include <algorithm>
#include <utility>

namespace schedule {
namespace {

// Offsets are looked for this far around an instant: a year either side
// covers the start of the year and a rule that changes from one year to
// the next.
constexpr int kYearsAround = 1;
constexpr int kYearsAhead = 2;

int YearOf(Seconds utc)
{
    return CivilFromDays(FloorDiv(utc, kSecondsPerDay)).year;
}

// The local day of a change in `year`, or nothing when the rule names none.
bool DayOfChange(const ZoneDate& d, int year, std::int64_t& day)
{
    if (d.month < 1 || d.month > 12) return false;
    if (d.year != 0) {
        if (d.year != year) return false;
        day = DaysFromCivil({year, d.month, d.day});
        return true;
    }
    const std::int64_t first = DaysFromCivil({year, d.month, 1});
    const std::int64_t next = DaysFromCivil({d.month == 12 ? year + 1 : year, d.month % 12 + 1, 1});
    const int occurrence = std::clamp(d.day, 1, 5);
    day = first + (d.dayOfWeek - DayOfWeek(first) + 7) % 7 + 7 * (occurrence - 1);
    while (day >= next) day -= 7;  // 5 is the last one, four or five weeks in
    return true;
}

Seconds LocalSecondsOf(std::int64_t day, const ZoneDate& d)
{
    return day * kSecondsPerDay + d.hour * kSecondsPerHour + d.minute * kSecondsPerMinute + d.second +
           (d.milliseconds > 0 ? 1 : 0);
}

}  // namespace

TimeZone TimeZone::Fixed(int offsetMinutes)
{
    return TimeZone([offsetMinutes](int) {
        ZoneRules rules;
        rules.bias = -offsetMinutes;
        return rules;
    });
}

// Each year starts with the offset that its second change sets (standard
// time in the north, daylight time in the south), and changes to the other
// one and back at the two dates, each given in the local time before it.
const std::vector<TimeZone::Change>& TimeZone::ChangesOfYear(int year) const
{
    const auto cached = years_.find(year);
    if (cached != years_.end()) return cached->second;

    const ZoneRules r = rules_(year);
    const int standard = -(r.bias + r.standardBias);
    const int daylight = -(r.bias + r.daylightBias);
    std::vector<Change> changes;
    std::int64_t toDaylight = 0, toStandard = 0;
    if (standard == daylight || !DayOfChange(r.daylightDate, year, toDaylight) ||
        !DayOfChange(r.standardDate, year, toStandard)) {
        changes.push_back({(DaysFromCivil({year, 1, 1})) * kSecondsPerDay - standard * kSecondsPerMinute, standard});
    } else {
        const Change daylightStarts{LocalSecondsOf(toDaylight, r.daylightDate) - standard * kSecondsPerMinute,
                                    daylight};
        const Change daylightEnds{LocalSecondsOf(toStandard, r.standardDate) - daylight * kSecondsPerMinute,
                                  standard};
        const bool north = daylightStarts.at < daylightEnds.at;
        const int atNewYear = north ? standard : daylight;
        changes.push_back({DaysFromCivil({year, 1, 1}) * kSecondsPerDay - atNewYear * kSecondsPerMinute, atNewYear});
        changes.push_back(north ? daylightStarts : daylightEnds);
        changes.push_back(north ? daylightEnds : daylightStarts);
    }
    return years_.emplace(year, std::move(changes)).first->second;
}

std::vector<TimeZone::Change> TimeZone::Changes(int first, int last) const
{
    std::vector<Change> all;
    for (int year = first; year <= last; ++year) {
        const std::vector<Change>& changes = ChangesOfYear(year);
        all.insert(all.end(), changes.begin(), changes.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
    std::vector<Change> real;
    for (const Change& c : all)
        if (real.empty() || c.offset != real.back().offset) real.push_back(c);
    return real;
}

int TimeZone::OffsetAt(Seconds utc) const
{
    const int year = YearOf(utc);
    const std::vector<Change> changes = Changes(year - kYearsAround, year + kYearsAround);
    int offset = changes.front().offset;
    for (const Change& c : changes)
        if (c.at <= utc) offset = c.offset;
    return offset;
}

Seconds TimeZone::NextOffsetChange(Seconds utc) const
{
    const int year = YearOf(utc);
    const std::vector<Change> changes = Changes(year - kYearsAround, year + kYearsAhead);
    const auto next = std::upper_bound(changes.begin() + 1, changes.end(), utc,
                                       [](Seconds t, const Change& c) { return t < c.at; });
    return next != changes.end() ? next->at : kNever;
}

std::int64_t TimeZone::LocalDay(Seconds utc) const
{
    return FloorDiv(utc + OffsetAt(utc) * kSecondsPerMinute, kSecondsPerDay);
}

Seconds TimeZone::ToUtc(std::int64_t localDay, int minuteOfDay) const
{
    const Seconds local = localDay * kSecondsPerDay + minuteOfDay * kSecondsPerMinute;
    const int year = CivilFromDays(localDay).year;
    const std::vector<Change> changes = Changes(year - kYearsAround, year + kYearsAround);
    // Each offset is in force from its change to the next one; the local
    // time shown then is the one sought at most twice, first occurrence first.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Seconds utc = local - changes[i].offset * kSecondsPerMinute;
        const bool after = i == 0 || utc >= changes[i].at;
        const bool before = i + 1 == changes.size() || utc < changes[i + 1].at;
        if (after && before) return utc;
    }
    // Not shown at all: the clocks jumped over it at some change.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const Seconds from = changes[i].at + changes[i - 1].offset * kSecondsPerMinute;
        const Seconds to = changes[i].at + changes[i].offset * kSecondsPerMinute;
        if (from <= local && local < to) return changes[i].at;
    }
    return local - OffsetAt(local) * kSecondsPerMinute;
}

}  // namespace schedule
