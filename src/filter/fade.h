// The fade: climbs from level 0 to its target in twentieths of it, one step
// per timer tick, then applies the target itself and ends. It runs at start
// and after the one-hour pause. The stepper owns no timer; the level state
// feeds it on every tick, so every step can be checked without waiting for
// a timer.
#pragma once

#include <optional>

// The panel's fade timer: id and period.
constexpr unsigned kTimerFadeIn = 102;
constexpr unsigned kFadeInPeriodMs = 200;

struct FadeTick {
    std::optional<int> level;  // the level to apply now, if any
    bool finished;             // the fade is over: stop the timer
};

class CFadeIn {
public:
    // One tick towards `target`, which is passed on every tick: a level the
    // schedule asks for while the fade runs becomes its target from the
    // next tick on.
    FadeTick Step(int target);

    int Level() const { return m_nFadeLevel; }
    bool Finished() const { return m_bFinished; }

private:
    int m_nFadeLevel = 0;
    bool m_bFinished = false;
};
