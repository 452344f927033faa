// The base ramp captured at start and the table of 101 attenuated ramps
// derived from it, one row per filter level. Both are process-wide static
// storage: a level change is a row lookup, never a computation.
#pragma once

#include <cstdint>

struct GammaRamp {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};
// The layout the platform's gamma calls take.
static_assert(sizeof(GammaRamp) == 1536, "GammaRamp must be 3 x 256 x 16 bits");

constexpr int kMinFilterLevel = 0;
constexpr int kMaxFilterLevel = 100;
constexpr int kRampTableRows = kMaxFilterLevel + 1;

using RampTable = GammaRamp[kRampTableRows];

// Fills every row of `table` from `base`.
void BuildRampTable(const GammaRamp& base, RampTable& table);

// The process-wide stores, all zero at start. The base is the first ramp
// kept and never changes afterwards; the table is built from it once. So a
// capture repeated later (with our own tint on the display) cannot replace
// the base, and a build with no base (after a failed capture) builds nothing.
const GammaRamp& BaseRamp();
// Keeps `captured` as the base ramp unless one is kept already; true when
// this call kept it.
bool KeepBaseRamp(const GammaRamp& captured);
// Fills the table from the kept base; does nothing without a base or when
// the table is built already.
void BuildRampTable();
bool IsRampTableBuilt();

// Row `level` of the process-wide table; `level` is clamped to 0..100.
const GammaRamp& RampTableRow(int level);
