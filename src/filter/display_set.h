// The displays the filter tints, one entry per display: its device name, the
// base ramp captured when it was first seen, its own table of 101 rows, the
// row last set and the strongest level it accepts. Portable: the platform's
// reads and writes come through a RampPort, so that tests can fake displays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "filter/ramp_table.h"

// How the set reaches the displays. An empty device name is the whole
// screen, used when the platform names no display.
class RampPort {
public:
    virtual ~RampPort() = default;
    virtual bool ReadRamp(const std::wstring& device, GammaRamp& ramp) = 0;
    // False when the display refused the ramp and kept the one it had.
    virtual bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) = 0;
};

// False for a ramp with a flat channel (every entry equal, all zero among
// them): displays refuse it or turn black with it, so it is never sent.
bool IsSendableRamp(const GammaRamp& ramp);

// A table on the heap: 101 rows are 150 KiB.
struct OwnRampTable {
    RampTable rows;
};

struct DisplayRamps {
    std::wstring device;
    GammaRamp base{};
    std::unique_ptr<OwnRampTable> table;
    // Levels above it were refused; known only after a refusal.
    int strongestAccepted = kMaxFilterLevel;
    // The row last put on the display, -1 while none.
    int levelSet = -1;
    // Left on its base while a full-screen window is in front of it.
    bool paused = false;
};

// What an apply did on all displays.
struct ApplyOutcome {
    int applied = -1;      // the weakest level any display got, -1 for none
    bool refused = false;  // some display refused the level asked for
};

class CDisplaySet {
public:
    // Brings the set in line with the displays now present. A display seen
    // for the first time gets its base read and its table built; a known one
    // keeps the base read at its first sight (the display now shows our own
    // tint); displays no longer present are dropped. The configuration
    // changed, so every strongest accepted level is forgotten.
    void Update(const std::vector<std::wstring>& devices, RampPort& port);

    // Puts row `level` (clamped to 0..100) on every display that is not
    // paused, or the strongest row below it that the display accepts.
    ApplyOutcome Apply(int level, RampPort& port);

    // Puts every display's base back; the set forgets what it set. A paused
    // display is left as it is: it shows its base or the ramp of the program
    // in front of it.
    void Restore(RampPort& port);

    // Puts the level last asked for back on every display, after an event
    // that may have reset the ramps; nothing after Restore().
    ApplyOutcome Reapply(RampPort& port);

    // Pauses exactly the displays named: one newly paused gets its base back
    // and keeps it through Apply, Reapply and Reassert (the program in front
    // may set a ramp of its own); one no longer paused gets the level last
    // asked for again. The outcome is that of those re-applied.
    ApplyOutcome Pause(const std::vector<std::wstring>& devices, RampPort& port);

    // Reads every tinted display and puts its row back where the display
    // shows another ramp (another program set its own); true when one did.
    bool Reassert(RampPort& port);

    // The level last asked for, -1 after Restore() or before any Apply().
    int RequestedLevel() const { return m_requested; }

    const std::vector<DisplayRamps>& Displays() const { return m_displays; }
    bool Empty() const { return m_displays.empty(); }

private:
    int ApplyTo(DisplayRamps& display, int level, RampPort& port);

    std::vector<DisplayRamps> m_displays;
    int m_requested = -1;
};

// Displays keep 8 bits per entry on some drivers: ramps are the same when
// every entry's high byte is.
bool SameRampShown(const GammaRamp& shown, const GammaRamp& set);
