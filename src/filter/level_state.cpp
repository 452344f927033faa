/*
 * Each CLevelState event changes a few flags and then calls Settle. Settle derives one wanted
 * level from those flags (Wanted), caps it per display, and writes through PutOnDisplay only where
 * a display's recorded row differs. Events that suspect a display no longer shows its row mark it
 * kShowsUnknown, so the next Settle rewrites it. Outside Start to Exit, every event returns empty
 * effects and writes nothing.
 */
#include "filter/level_state.h"

#include <algorithm>
#include <utility>

#include "filter/filter_options.h"

namespace {

int WithinRange(int level)
{
    return std::clamp(level, kMinFilterLevel, kMaxFilterLevel);
}

bool Names(const std::vector<std::wstring>& devices, const std::wstring& device)
{
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

}  // namespace

LevelEffects CLevelState::Start(const std::vector<std::wstring>& devices, int savedPos,
                                std::optional<int> scheduled)
{
    if (m_started) return {};
    m_started = true;
    m_displays.Update(devices, m_port, m_store);
    LevelEffects effects;
    if (savedPos <= 0) {
        savedPos = kDefaultLevel;
        effects.save = savedPos;
    }
    m_saved = savedPos;
    // A scheduled level wins over the saved one; either is clamped to 0..100, so 130 becomes 100.
    m_level = WithinRange(scheduled.value_or(savedPos));
    effects.knobMoves = true;
    // The fade starts from the base, so Settle writes base ramps until the first tick gives a
    // level.
    StartFade();
    return Settle(effects);
}

LevelEffects CLevelState::HandLevel(int level, bool settled)
{
    if (!Live()) return {};
    return Settle(TakeHand(level, settled));
}

LevelEffects CLevelState::HotkeyStep(int delta)
{
    if (!Live()) return {};
    LevelEffects effects = TakeHand(SteppedLevel(m_level, delta), true);
    effects.knobMoves = true;
    return Settle(effects);
}

LevelEffects CLevelState::ToggleOff()
{
    if (!Live()) return {};
    m_paused = m_fading = false;
    LevelEffects effects;
    effects.tip = LevelEffects::Tip::Shown;
    effects.handLevel = true;
    if (m_off) {
        m_off = false;
        // On again restores the saved level, not the last knob position: with 40 saved, a knob
        // dragged to 70 without settling, then off and on, gives 40.
        m_level = WithinRange(m_saved);
        effects.knobMoves = true;
    } else {
        m_off = true;
    }
    return Settle(effects);
}

LevelEffects CLevelState::FadeTick()
{
    if (!Live()) return {};
    if (m_fading) {
        const ::FadeTick tick = m_fade.Step(m_level);
        // A tick without a level keeps the fade's last one. Settle runs even after the fade has
        // ended, and it writes nothing where every display already shows its target.
        if (tick.level) m_fadeLevel = *tick.level;
        if (tick.finished) m_fading = false;
    }
    return Settle({});
}

LevelEffects CLevelState::ScheduleLevel(int level)
{
    if (!Live()) return {};
    // This clears off but not the pause or the fade: Wanted keeps returning the base or the fade
    // level until they end, and only then shows this level.
    m_level = WithinRange(level);
    m_off = false;
    LevelEffects effects;
    effects.knobMoves = true;
    effects.tip = LevelEffects::Tip::Content;
    return Settle(effects);
}

LevelEffects CLevelState::ScheduleOff()
{
    return ScheduleLevel(m_saved);
}

LevelEffects CLevelState::StartPause()
{
    if (!Live()) return {};
    m_paused = true;
    m_fading = false;
    // The pause is the user's latest word: a filter turned off comes back
    // with its end, and the tip no longer says 0 %.
    LevelEffects effects;
    if (std::exchange(m_off, false)) effects.tip = LevelEffects::Tip::Content;
    return Settle(effects);
}

LevelEffects CLevelState::EndPause()
{
    if (!Live()) return {};
    if (m_paused) {
        m_paused = false;
        StartFade();
    }
    return Settle({});
}

LevelEffects CLevelState::GiveToFullScreen(const std::vector<std::wstring>& devices)
{
    if (!Live()) return {};
    for (DisplayRamps& display : m_displays.Displays()) {
        const bool give = Names(devices, display.device);
        if (give == display.givenToFullScreen) continue;
        display.givenToFullScreen = give;
        // A released display is marked unknown so the next Settle rewrites its row. A taken
        // display gets its base at once, and Settle skips it while it stays given.
        if (!give) display.shown = kShowsUnknown;  // the program may have left a ramp of its own
        else if (display.shown != kShowsBase) PutOnDisplay(display, kShowsBase, m_port);
    }
    return Settle({});
}

LevelEffects CLevelState::DisplaysChanged(const std::vector<std::wstring>& devices)
{
    if (!Live()) return {};
    m_displays.Update(devices, m_port, m_store);
    MarkTintedUnknown();
    return Settle({});
}

LevelEffects CLevelState::PutBack()
{
    if (!Live()) return {};
    MarkTintedUnknown();
    return Settle({});
}

LevelEffects CLevelState::Check()
{
    if (!Live()) return {};
    for (DisplayRamps& display : m_displays.Displays()) {
        // Only displays showing a row are read; a failed read leaves the record as it is.
        if (display.givenToFullScreen || display.shown < kMinFilterLevel) continue;
        GammaRamp now{};
        if (m_port.ReadRamp(display.device, now) && !SameRampShown(now, display.table->rows[display.shown]))
            display.shown = kShowsUnknown;
    }
    return Settle({});
}

LevelEffects CLevelState::SessionEnding()
{
    if (!Live()) return {};
    m_sessionEnding = true;
    // Whatever the state believes, the next start must find the bases.
    for (DisplayRamps& display : m_displays.Displays()) display.shown = kShowsUnknown;
    return Settle({});
}

LevelEffects CLevelState::SessionGoesOn()
{
    if (!Live()) return {};
    m_sessionEnding = false;
    return Settle({});
}

LevelEffects CLevelState::Exit()
{
    if (!Live()) return {};
    // SessionEnding runs first, while Live() still holds, so every display gets its base before
    // m_ended stops all later writes.
    LevelEffects effects = SessionEnding();
    m_ended = true;
    return effects;
}

LevelEffects CLevelState::TakeHand(int level, bool settled)
{
    m_level = WithinRange(level);
    m_off = m_paused = m_fading = false;
    LevelEffects effects;
    effects.tip = LevelEffects::Tip::Shown;
    effects.handLevel = true;
    // Only a settled level is saved, and it is what ToggleOff and ScheduleOff bring back.
    if (settled) effects.save = m_saved = m_level;
    return effects;
}

int CLevelState::Wanted() const
{
    // Session end, off and pause each outrank both the fade and the level.
    if (m_sessionEnding || m_off || m_paused) return kShowsBase;
    return m_fading ? m_fadeLevel : m_level;
}

void CLevelState::StartFade()
{
    m_fade = CFadeIn{};
    m_fadeLevel = kShowsBase;
    m_fading = true;
}

void CLevelState::MarkTintedUnknown()
{
    for (DisplayRamps& display : m_displays.Displays())
        if (!display.givenToFullScreen && display.shown >= kMinFilterLevel) display.shown = kShowsUnknown;
}

LevelEffects CLevelState::Settle(LevelEffects effects)
{
    const int wanted = Wanted();
    std::optional<int> refused;
    for (DisplayRamps& display : m_displays.Displays()) {
        if (display.givenToFullScreen) continue;
        // Each display is capped at its strongestAccepted: a wanted level of 80 with a cap of 60
        // writes row 60.
        const int target = wanted == kShowsBase ? kShowsBase : std::min(wanted, display.strongestAccepted);
        if (display.shown == target) continue;
        if (const std::optional<int> took = PutOnDisplay(display, target, m_port))
            refused = std::min(refused.value_or(*took), *took);
    }
    // Only the first refusal in a run reaches the effects.
    if (refused && !m_refusalTold) {
        m_refusalTold = true;
        effects.refused = refused;
    }
    if (m_observer) m_observer(effects);
    return effects;
}
