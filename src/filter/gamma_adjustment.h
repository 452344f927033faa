// Reading and setting the display's gamma ramp.
#pragma once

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

// Reads the screen's current ramp and keeps it as the base ramp; true when
// it was read. Only the first ramp read is kept: a later capture, which may
// see our own tint on the display, never replaces it. Then BuildRampTable().
bool CaptureBaseRamp();

// Puts row `level` (clamped to 0..100) of the ramp table on the screen;
// row 0 is the base ramp. Writes nothing while the table is not built.
void ApplyFilterLevel(int level);

// Puts the captured base ramp back on the screen. Writes nothing while the
// table is not built: after a failed capture there is no base to restore.
void RestoreBaseRamp();
