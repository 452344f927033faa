#include "schedule/night_schedule.h"

#include <algorithm>

#include "schedule/clock.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace schedule {
namespace {

constexpr Seconds kMsPerSecond = 1000;
// SetTimer takes no longer period; the schedule looks again then.
constexpr Seconds kLongestTimerSeconds = USER_TIMER_MAXIMUM / kMsPerSecond;

// Half a second late, so that the clock, read in whole seconds, has reached
// the moment when the timer fires.
constexpr UINT kLateMs = 500;

void SetTimerIn(HWND owner, UINT_PTR id, Seconds seconds)
{
    const Seconds delay = std::clamp<Seconds>(seconds, 1, kLongestTimerSeconds - 1);
    ::SetTimer(owner, id, static_cast<UINT>(delay * kMsPerSecond) + kLateMs, nullptr);
}

Settings ReadSettings()
{
    return ParseSettings([](const char* key) { return settings::ReadConfString(key); });
}

}  // namespace

void CNightSchedule::Load(HWND owner)
{
    m_owner = owner;
    m_settings = ReadSettings();
}

void CNightSchedule::TurnOn()
{
    settings::WriteConfValue(settings::kSchedule, "1");
    for (const DefaultValue& d : DefaultValues())
        if (settings::ReadConfString(d.key).empty()) settings::WriteConfValue(d.key, d.text);
    m_settings = ReadSettings();
    m_holdUntil = 0;
}

void CNightSchedule::TurnOff()
{
    settings::WriteConfValue(settings::kSchedule, "0");
    m_settings.on = false;
    m_holdUntil = 0;
    ::KillTimer(m_owner, kTimerSchedule);
}

std::optional<int> CNightSchedule::Update()
{
    if (!m_settings.on) {
        ::KillTimer(m_owner, kTimerSchedule);
        return std::nullopt;
    }
    const Seconds now = Now();
    if (Holding()) {
        SetTimerAt(m_holdUntil, now);
        return std::nullopt;
    }
    m_holdUntil = 0;
    const Plan plan = PlanAt(m_settings, now, SystemTimeZone());
    SetTimerAt(plan.nextChange, now);
    return plan.level;
}

void CNightSchedule::HoldHandLevel()
{
    if (!m_settings.on) return;
    const Seconds now = Now();
    m_holdSince = now;
    m_holdUntil = PlanAt(m_settings, now, SystemTimeZone()).nextBoundary;
    SetTimerAt(m_holdUntil, now);
}

// A clock set back before the hand-set level was chosen ends the hold too.
bool CNightSchedule::Holding() const
{
    const Seconds now = Now();
    return m_holdUntil != 0 && now < m_holdUntil && now >= m_holdSince;
}

void CNightSchedule::SetTimerAt(Seconds when, Seconds now)
{
    SetTimerIn(m_owner, kTimerSchedule, when - now);
}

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
