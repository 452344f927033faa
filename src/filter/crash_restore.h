// The displays' own ramps kept apart for a crash. The crash path may run on
// any thread, while the GUI thread is in the middle of anything, or while
// the process is already tearing down: it reads only this copy, which lives
// in static storage that is never destroyed, and touches no other state.
#pragma once

#include <vector>

#include "filter/display_set.h"

// Copies every display's device name and base ramp; the GUI thread calls it
// whenever the set of displays changes.
void KeepBasesForCrash(const std::vector<DisplayRamps>& displays);

// Installs the process's unhandled-exception filter and the C++ terminate
// handler: a crash, or a C++ exception that nobody catches, puts every
// display's base ramp back, then goes on as a crash (the next start would
// otherwise capture our tint as its base and compound it).
void RestoreBaseRampOnCrash();

// What the crash path does: writes every kept base; at most once per run.
void RestoreKeptBases();
