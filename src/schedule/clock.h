// The wall clock the schedule and the pause read, and the system's time
// zone. Tests set "now" instead of waiting for it.
#pragma once

#include <optional>

#include "schedule/night_plan.h"
#include "schedule/time_zone.h"

namespace schedule {

// Now, in seconds since 1970-01-01 UTC.
Seconds Now();
// The system's time zone, with the rules Windows keeps for each year
// (daylight saving time included, and rules that change from year to year).
TimeZone SystemTimeZone();
// Local time minus UTC at `when`, in minutes, by the system's time zone.
int UtcOffsetMinutes(Seconds when);

// Test seam: Now() answers `now` until it is given nullopt.
void SetNowForTesting(std::optional<Seconds> now);

}  // namespace schedule
