// The screen's gamma ramp as the tests set and read it, beside the code
// under test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "filter/ramp_table.h"
#include "framework/gdi.h"

inline GammaRamp ReadDisplayRamp()
{
    GammaRamp ramp{};
    fw::ScreenDC dc;
    if (!dc || !::GetDeviceGammaRamp(dc, &ramp))
        ADD_FAILURE() << "the display has no readable gamma ramp";
    return ramp;
}

inline void WriteDisplayRamp(const GammaRamp& ramp)
{
    fw::ScreenDC dc;
    if (!dc || !::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&ramp)))
        ADD_FAILURE() << "the display refused a gamma ramp";
}

// Entry i = i * 257 on every channel: what a display normally carries.
inline GammaRamp IdentityRamp()
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
    return ramp;
}

// The display keeps 8 bits per entry: compare the high bytes. Returns the
// first difference, or an empty text.
inline std::string RampDifference(const GammaRamp& shown, const GammaRamp& expected)
{
    const uint16_t* a = shown.red;
    const uint16_t* b = expected.red;
    for (int i = 0; i < 3 * 256; ++i) {
        if ((a[i] >> 8) != (b[i] >> 8))
            return "channel " + std::to_string(i / 256) + " entry " + std::to_string(i % 256) +
                   ": shown " + std::to_string(a[i]) + ", expected " + std::to_string(b[i]);
    }
    return {};
}

// Row `level` of the table built from the identity ramp.
inline GammaRamp IdentityRow(int level)
{
    static RampTable table;
    static const bool built = (BuildRampTable(IdentityRamp(), table), true);
    (void)built;
    return table[level];
}
