// The table of 101 attenuated ramps derived from a display's base ramp, one
// row per filter level: a level change is a row lookup, never a
// computation. Every display has a table of its own (display_set.h).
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

// Fills every row of `table` from `base`; row 0 is the base itself.
void BuildRampTable(const GammaRamp& base, RampTable& table);
