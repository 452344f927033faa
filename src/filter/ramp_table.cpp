#include "filter/ramp_table.h"

#include <cstddef>

namespace {

// Attenuation per channel at level 100: blue is cut most, red least.
constexpr double kLevelScale = 0.01;
constexpr double kRedStrength = 0.1;
constexpr double kGreenStrength = 0.25;
constexpr double kBlueStrength = 0.5;

// Products are cut toward zero, never rounded; factors lie in 0.5..1, so the
// result always fits 16 bits.
void ScaleChannel(const uint16_t (&base)[256], double factor, uint16_t (&out)[256])
{
    for (std::size_t i = 0; i < 256; ++i)
        out[i] = static_cast<uint16_t>(base[i] * factor);
}

}  // namespace

void BuildRampTable(const GammaRamp& base, RampTable& table)
{
    // The order of operations is part of the result: d = L * 0.01 first,
    // then 1 - d * strength, then the product with the base entry.
    for (int level = kMinFilterLevel; level <= kMaxFilterLevel; ++level) {
        const double d = level * kLevelScale;
        GammaRamp& row = table[level];
        ScaleChannel(base.red, 1.0 - d * kRedStrength, row.red);
        ScaleChannel(base.green, 1.0 - d * kGreenStrength, row.green);
        ScaleChannel(base.blue, 1.0 - d * kBlueStrength, row.blue);
    }
}
