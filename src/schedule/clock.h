// The wall clock the schedule and the pause read. Tests set "now" instead of
// waiting for it.
#pragma once

#include <optional>

#include "schedule/night_plan.h"

namespace schedule {

// Now, in seconds since 1970-01-01 UTC.
Seconds Now();
// Local time minus UTC at `when`, in minutes, by the system's time zone
// rules (daylight saving included).
int UtcOffsetMinutes(Seconds when);

// Test seam: Now() answers `now` until it is given nullopt.
void SetNowForTesting(std::optional<Seconds> now);

}  // namespace schedule
