/*
 * Runs the night plan inside the program. Load keeps the owner window and reads the settings, and
 * it must come before the rest, because the timer goes on that window. Update returns the
 * schedule's level and sets the single timer to the next change. HoldHandLevel pauses the schedule
 * until the next boundary and then fades from the hand level to the schedule's. All methods share
 * the hold and hand-over state.
 */
#include "schedule/night_schedule.h"

#include <algorithm>

#include "schedule/clock.h"
#include "schedule/wall_timer.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace schedule {
namespace {

// A hand level hands over to a schedule without transitions this gently.
constexpr Seconds kShortHandOver = 60;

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
    // Only empty keys get a default, so values the user stored are kept.
    for (const DefaultValue& d : DefaultValues())
        if (settings::ReadConfString(d.key).empty()) settings::WriteConfValue(d.key, d.text);
    m_settings = ReadSettings();
    m_holdUntil = 0;
    // Turning on drops any hold or hand-over still pending.
    m_handOver = {};
}

void CNightSchedule::TurnOff()
{
    settings::WriteConfValue(settings::kSchedule, "0");
    m_settings.on = false;
    m_holdUntil = 0;
    m_handOver = {};
    ::KillTimer(m_owner, kTimerSchedule);
}

std::optional<int> CNightSchedule::Update()
{
    if (!m_settings.on) {
        ::KillTimer(m_owner, kTimerSchedule);
        return std::nullopt;
    }
    const Seconds now = Now();
    // While a hold lasts, nothing is returned, so the hand level stays, and the timer is set to
    // the hold's end.
    if (Holding()) {
        SetTimerAt(m_holdUntil, now);
        return std::nullopt;
    }
    // Clearing the hold ends it for good, even if the clock is later set back into its span.
    m_holdUntil = 0;
    // A default m_handOver has start 0 and duration 0, so this test fails when no hand-over is
    // under way. For a hand-over from 80 to 60 over 900 s, the midpoint gives 70.
    if (now >= m_handOver.start && now < m_handOver.start + m_handOver.duration) {
        SetTimerAt(NextStep(m_handOver, now), now);
        return LevelDuring(m_handOver, now);
    }
    m_handOver = {};
    const Plan plan = PlanAt(m_settings, now, SystemTimeZone());
    SetTimerAt(plan.nextChange, now);
    return plan.level;
}

void CNightSchedule::HoldHandLevel(int handLevel)
{
    if (!m_settings.on) return;
    const Seconds now = Now();
    const Plan plan = PlanAt(m_settings, now, SystemTimeZone());
    m_holdSince = now;
    m_holdUntil = plan.nextBoundary;
    m_handOver = plan.handOver;
    m_handOver.from = handLevel;
    // A zero-length transition becomes a 60 s fade, for example from a hand level of 80 to 0.
    if (m_handOver.duration == 0) m_handOver.duration = kShortHandOver;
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
    // The timer is set to the delay from now, not to an absolute time.
    SetTimerIn(m_owner, kTimerSchedule, when - now);
}

}  // namespace schedule
