// The start-up fade: climbs from level 0 to the saved level in twentieths of
// it, one step per timer tick, then applies the saved level itself and ends.
// The stepper owns no timer; the panel's tick handler feeds it and acts on
// the result, so every step can be checked without waiting for a timer.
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
    // One tick. `savedLevel` is the level saved at this moment: it is read
    // afresh on every tick so that a level the user saves during the fade
    // becomes its target from the next tick on.
    FadeTick Step(int savedLevel);

    int Level() const { return m_nFadeLevel; }
    bool Finished() const { return m_bFinished; }

private:
    int m_nFadeLevel = 0;
    bool m_bFinished = false;
};
