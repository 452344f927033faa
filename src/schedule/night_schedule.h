// The night schedule in the running program: its settings in conf.ini, the
// level it asks for now, the hold of a level set by hand, and one timer on
// the owner window set to the next change, so that nothing wakes up between
// transitions.
#pragma once

#include <windows.h>

#include <optional>

#include "schedule/night_plan.h"

namespace schedule {

class CNightSchedule {
public:
    static constexpr UINT_PTR kTimerSchedule = 103;

    // Reads the settings; the timer goes on `owner`.
    void Load(HWND owner);
    bool On() const { return m_settings.on; }

    // The menu item: on writes schedule=1 and the defaults of the keys that
    // hold nothing yet; off writes schedule=0. Nothing else is written.
    void TurnOn();
    void TurnOff();

    // The level the schedule asks for now, or nothing while it is off or a
    // level set by hand holds. Sets the timer to the next change (none while
    // off); call it when the timer fires and when the clock jumped.
    std::optional<int> Update();

    // A level set by hand holds until the next sunset, sunrise or fixed
    // hour itself; from there the level moves gently from `handLevel` to the
    // schedule's over the rest of that transition (over a minute when the
    // transition is 0), then the schedule goes on as usual.
    void HoldHandLevel(int handLevel);
    bool Holding() const;

private:
    void SetTimerAt(Seconds when, Seconds now);

    HWND m_owner = nullptr;
    Settings m_settings;
    Seconds m_holdSince = 0;
    Seconds m_holdUntil = 0;
    // From the hand level back to the schedule's, after the hold; a zero
    // duration when none is under way.
    Transition m_handOver{};
};

}  // namespace schedule
