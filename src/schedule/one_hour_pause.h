// The one-hour pause of the tray menu: the owner window's timer set to its
// end. What the displays show meanwhile is the level state's business; this
// only keeps the time.
#pragma once

#include <windows.h>

#include "schedule/night_plan.h"

namespace schedule {

class CPause {
public:
    static constexpr UINT_PTR kTimerPauseEnd = 104;
    static constexpr Seconds kLength = 60 * 60;

    void Start(HWND owner);
    void Stop();
    bool Active() const { return m_owner != nullptr; }
    // The timer fired or the clock jumped: true when the pause is over (it
    // is then stopped); otherwise the timer is set to what is left.
    bool CheckEnd();

private:
    HWND m_owner = nullptr;
    Seconds m_until = 0;
};

}  // namespace schedule
