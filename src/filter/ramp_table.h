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

// The process-wide stores: all zero until the capture fills the base ramp
// and BuildRampTable() derives the table from it.
GammaRamp& BaseRamp();
void BuildRampTable();
bool IsRampTableBuilt();

// Row `level` of the process-wide table; `level` is clamped to 0..100.
const GammaRamp& RampTableRow(int level);
