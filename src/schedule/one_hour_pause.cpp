#include "schedule/one_hour_pause.h"

#include <algorithm>

#include "schedule/clock.h"
#include "schedule/wall_timer.h"

namespace schedule {

void CPause::Start(HWND owner)
{
    m_owner = owner;
    m_until = Now() + kLength;
    SetTimerIn(owner, kTimerPauseEnd, kLength);
}

void CPause::Stop()
{
    if (m_owner) ::KillTimer(m_owner, kTimerPauseEnd);
    m_owner = nullptr;
}

bool CPause::CheckEnd()
{
    if (!m_owner) return false;
    const Seconds now = Now();
    if (now >= m_until) {
        Stop();
        return true;
    }
    // A clock set back never stretches the pause beyond an hour from now.
    m_until = std::min(m_until, now + kLength);
    SetTimerIn(m_owner, kTimerPauseEnd, m_until - now);
    return false;
}

}  // namespace schedule
