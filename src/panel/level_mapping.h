// How the slider's knob angle (-135..135 degrees) becomes a filter level and
// a place for the tip's icon, and how a saved level goes back onto the knob.
// Plain arithmetic in double precision: the truncations are part of what the
// user sees (a saved 67 comes back as 66), so the order of operations stays.
#pragma once

namespace panel {

constexpr int kMinAngle = -135;
constexpr int kMaxAngle = 135;

// floor((angle + 135) / 270 * 100): -135 -> 0, 0 -> 50, 135 -> 100.
int LevelFromAngle(int angle);

// The knob angle that shows a saved level, limited to -135..135. A saved 50
// sits at 2 degrees rather than 0 (both read back as 50).
int AngleFromLevel(int level);

struct IconPosition {
    int x;
    int y;
};
// Top-left corner of the tip's level icon: a circle of radius 120 around
// (200, 130), from the lower left (-135) over the top (0) to the lower right.
IconPosition IconPositionForAngle(int angle);

// Which picture and word the tip shows for a level.
enum class LevelBand { None, Day, Dusk, Night };
LevelBand BandOfLevel(int level);

// The tip's constant alpha for an opacity in percent; anything outside
// 0..100 counts as 100. Truncated, so 100 gives 254.
unsigned char ConstantAlphaForOpacity(int opacityPercent);

}  // namespace panel
