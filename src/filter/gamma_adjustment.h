// Reading and setting the gamma ramps of the displays.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "filter/ramp_table.h"

// The gamma adjustment object. It carries no data; code about to read or set
// the display ramp makes sure it exists first. Created on first use, never
// destroyed.
class CGammaAdjustment {
public:
    virtual ~CGammaAdjustment() = default;

    // Creates the instance when there is none yet.
    static CGammaAdjustment& Instance();
    // The instance, or null before the first ramp call.
    static CGammaAdjustment* Existing();

private:
    CGammaAdjustment() = default;
};

// Reads every display's current ramp and keeps it as that display's base
// ramp; true when at least one was read. A display keeps the ramp read when
// it was first seen: a later capture, which may see our own tint, never
// replaces it. The first display's base is also the process-wide base ramp
// (ramp_table.h). Then BuildRampTable().
bool CaptureBaseRamp();

// Puts row `level` (clamped to 0..100) of each display's table on that
// display, or the strongest row below it the display accepts; row 0 is the
// base ramp. Writes nothing while the table is not built.
void ApplyFilterLevel(int level);

// Puts every display's captured base ramp back. Writes nothing while the
// table is not built: after a failed capture there is no base to restore.
void RestoreBaseRamp();

// Installs the process's unhandled-exception filter: a crash puts every
// display's base ramp back, then goes on as a crash (the next start would
// otherwise capture our tint as its base and compound it).
void RestoreBaseRampOnCrash();

// The display configuration changed: displays are enumerated afresh (a new
// one gets its base captured), and the level last applied goes back on all.
void RefreshDisplays();

// Puts the level last applied back on every display, after an event that
// may have reset the ramps. Nothing after RestoreBaseRamp().
void ReapplyFilterLevel();

// Reads each display's ramp and puts ours back where another program set
// its own; true when a display needed it.
bool ReassertFilterLevel();

// Leaves exactly the displays named (device names of their monitors) on
// their base while a full-screen window is in front of them; the others get
// the level last applied back. Later levels skip the displays paused.
void PauseFilterOn(const std::vector<std::wstring>& devices);

// The first time in the run a display refuses a level, `message` is posted
// to `window` with the level actually applied in WPARAM.
void NotifyRefusedLevel(HWND window, UINT message);

// Test seam: every ramp write first asks `accepts`, as if the display
// refused the ramps it rejects. Empty: the display alone decides.
void SetRampWriteCheckForTesting(std::function<bool(const GammaRamp&)> accepts);
