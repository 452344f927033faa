// A window timer set for a moment on the wall clock, for the schedule and
// the pause.
#pragma once

#include <windows.h>

#include "schedule/night_plan.h"

namespace schedule {

// Sets timer `id` on `owner` to fire `seconds` from now (at least one, at
// most what SetTimer takes: the owner looks again then), half a second late
// so that the clock, read in whole seconds, has reached the moment.
void SetTimerIn(HWND owner, UINT_PTR id, Seconds seconds);

}  // namespace schedule
