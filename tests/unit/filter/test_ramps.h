// Ramps the filter tests build their displays from.
#pragma once

#include <cstring>

#include "filter/ramp_table.h"

// Entry i = i * 257 * scale on every channel: the identity at 1.0, a
// dimmer calibration below it.
inline GammaRamp ScaledIdentity(double scale)
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257 * scale);
    return ramp;
}

inline bool Same(const GammaRamp& a, const GammaRamp& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
