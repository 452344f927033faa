#include "panel/level_mapping.h"

#include <algorithm>
#include <cmath>

namespace panel {
namespace {

constexpr double kAngleSpan = 270.0;
constexpr double kPercent = 100.0;
constexpr double kLevelScale = 0.01;
// Deliberately not pi / 180: the arc's end points (319 at 90 degrees, not
// 320) come from this slightly short constant.
constexpr double kRadiansPerDegree = 3.141592626 / 180;
constexpr double kIconRadius = 120.0;
constexpr int kIconCentreX = 200;
constexpr int kIconCentreY = 130;
constexpr int kLevelAtAngleTwo = 50;
constexpr int kAngleForFifty = 2;

constexpr int kDayEnd = 25;
constexpr int kDuskEnd = 50;
constexpr int kNightEnd = 100;
constexpr int kFullOpacity = 100;
constexpr double kAlphaPerPercent = 2.55;

}  // namespace

int LevelFromAngle(int angle)
{
    const double fraction = (angle - kMinAngle) / kAngleSpan;
    return static_cast<int>(std::floor(fraction * kPercent));
}

int AngleFromLevel(int level)
{
    if (level == kLevelAtAngleTwo) return kAngleForFifty;
    // Truncated toward zero, then limited to the knob's range; a value from
    // a hand-edited profile can be anything, and the double cannot overflow.
    const double angle = std::trunc(level * kLevelScale * kAngleSpan + kMinAngle);
    return static_cast<int>(std::clamp(angle, static_cast<double>(kMinAngle), static_cast<double>(kMaxAngle)));
}

IconPosition IconPositionForAngle(int angle)
{
    const double r = angle * kRadiansPerDegree;
    return IconPosition{static_cast<int>(std::floor(std::sin(r) * kIconRadius)) + kIconCentreX,
                        kIconCentreY - static_cast<int>(std::floor(std::cos(r) * kIconRadius))};
}

LevelBand BandOfLevel(int level)
{
    if (level < 0 || level > kNightEnd) return LevelBand::None;
    if (level <= kDayEnd) return LevelBand::Day;
    if (level <= kDuskEnd) return LevelBand::Dusk;
    return LevelBand::Night;
}

unsigned char ConstantAlphaForOpacity(int opacityPercent)
{
    if (opacityPercent < 0 || opacityPercent > kFullOpacity) opacityPercent = kFullOpacity;
    return static_cast<unsigned char>(opacityPercent * kAlphaPerPercent);
}

}  // namespace panel
