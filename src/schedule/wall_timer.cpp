/*
 * Converts a delay in whole seconds into a window timer, clamped to SetTimer's range and padded
 * half a second.
 */
#include "schedule/wall_timer.h"

#include <algorithm>

namespace schedule {
namespace {

constexpr Seconds kMsPerSecond = 1000;
constexpr Seconds kLongestTimerSeconds = USER_TIMER_MAXIMUM / kMsPerSecond;
constexpr UINT kLateMs = 500;

}  // namespace

void SetTimerIn(HWND owner, UINT_PTR id, Seconds seconds)
{
    // The upper bound minus one keeps delay * 1000 + 500 within USER_TIMER_MAXIMUM.
    const Seconds delay = std::clamp<Seconds>(seconds, 1, kLongestTimerSeconds - 1);
    ::SetTimer(owner, id, static_cast<UINT>(delay * kMsPerSecond) + kLateMs, nullptr);
}

}  // namespace schedule
