// The one owner of the filter level. Every input that may change what the
// displays show arrives here as an event: a level set by hand, a hotkey, the
// fade's tick, the schedule, the one-hour pause, a full-screen program, the
// displays changing or being reset, the session ending, Exit. After each
// event the state decides, for every display, what it shows (a row of that
// display's own table, or its base ramp), writes what differs through the
// RampPort, and says what the knob, the tip and the profile must do.
//
// Portable and single-threaded: the Win32 code only turns messages into
// these calls and carries out the effects.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filter/display_set.h"
#include "filter/fade.h"

// What an event asks of the panel, the profile and the tray besides the
// ramps, which the state writes itself.
struct LevelEffects {
    enum class Tip {
        Unchanged,
        Content,  // the tip's content follows TipLevel(), without showing it
        Shown,    // the same, and the tip shows it for a moment
    };
    // The knob goes to Knob(): the level changed other than by the knob.
    bool knobMoves = false;
    Tip tip = Tip::Unchanged;
    // "Pos" becomes this: a level the user settled on.
    std::optional<int> save;
    // The first time in the run a display refused a level: the level it
    // took instead.
    std::optional<int> refused;
    // A level set by hand: the schedule holds off until its next boundary.
    bool handLevel = false;
};

class CLevelState {
public:
    static constexpr int kDefaultLevel = 40;

    // `store` keeps each display's base across runs; none keeps nothing.
    explicit CLevelState(RampPort& port, BaseStore* store = nullptr) : m_port(port), m_store(store) {}

    // Start-up, the first event (those before it are ignored): the displays
    // are captured, the level is the saved "Pos"
    // (none or 0 or less: kDefaultLevel, which is saved) or the schedule's,
    // and it fades in.
    LevelEffects Start(const std::vector<std::wstring>& devices, int savedPos, std::optional<int> scheduled);

    // A level from the knob (a drag, a key on it, the wheel); `settled` when
    // the user let go or pressed a key, which saves it. Ends the fade, the
    // pause and the filter being off.
    LevelEffects HandLevel(int level, bool settled);
    // Alt+PgUp / Alt+PgDn: a settled hand level `delta` from the current one.
    LevelEffects HotkeyStep(int delta);
    // Alt+End: off shows the displays' own ramps and 0 % in the tip; on
    // brings back the saved level, knob included.
    LevelEffects ToggleOff();
    // The fade timer's tick; nothing once the fade is over.
    LevelEffects FadeTick();

    // The schedule asks for `level` (the knob and the tip's content follow;
    // a running fade or pause makes it wait). Turning the schedule off
    // brings back the saved level the same way.
    LevelEffects ScheduleLevel(int level);
    LevelEffects ScheduleOff();

    // The one-hour pause: the displays' own ramps, then the level fades in.
    LevelEffects StartPause();
    LevelEffects EndPause();

    // The displays a full-screen program in front fills now (device names):
    // they get their base and are left to it; the others get the level.
    LevelEffects GiveToFullScreen(const std::vector<std::wstring>& devices);
    // The display configuration changed: new displays are captured, and the
    // level goes back on all.
    LevelEffects DisplaysChanged(const std::vector<std::wstring>& devices);
    // The ramps may have been reset (resume, display on, unlock): the level
    // goes back on every display that showed a row.
    LevelEffects PutBack();
    // Reads every tinted display and puts its row back where another program
    // set a ramp of its own (a game coming to the front, the periodic check).
    LevelEffects Check();

    // The session may end: every display gets its base; if it goes on after
    // all, what the state says comes back.
    LevelEffects SessionEnding();
    LevelEffects SessionGoesOn();
    // Exit, or the session ended: every display gets its base, and nothing
    // is written after.
    LevelEffects Exit();

    // The level chosen: by hand, from the profile or by the schedule. The
    // knob shows it.
    int Knob() const { return m_level; }
    // What the tip shows when it shows the level: 0 while off.
    int TipLevel() const { return m_off ? kMinFilterLevel : m_level; }
    bool Off() const { return m_off; }
    bool Paused() const { return m_paused; }
    bool Fading() const { return m_fading; }
    bool Ended() const { return m_ended; }
    // The row every display should show (before its own limit), or
    // kShowsBase.
    int Wanted() const;

    const std::vector<DisplayRamps>& Displays() const { return m_displays.Displays(); }

    // Called with the effects of every event, after the state wrote ramps.
    void SetObserver(std::function<void(const LevelEffects&)> observer) { m_observer = std::move(observer); }
    const std::function<void(const LevelEffects&)>& Observer() const { return m_observer; }

private:
    // Events count from Start() to Exit().
    bool Live() const { return m_started && !m_ended; }
    LevelEffects TakeHand(int level, bool settled);
    void StartFade();
    void MarkTintedUnknown();
    LevelEffects Settle(LevelEffects effects);

    RampPort& m_port;
    BaseStore* m_store;
    CDisplaySet m_displays;
    std::function<void(const LevelEffects&)> m_observer;
    int m_level = kDefaultLevel;
    // The level "Pos" holds, as read at start and written since.
    int m_saved = kDefaultLevel;
    bool m_off = false;
    bool m_paused = false;
    bool m_fading = false;
    CFadeIn m_fade;
    // The fade's last level, kShowsBase before its first write.
    int m_fadeLevel = kShowsBase;
    bool m_started = false;
    bool m_sessionEnding = false;
    bool m_ended = false;
    bool m_refusalTold = false;
};
