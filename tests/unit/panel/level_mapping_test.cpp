/*
 * Checks the panel's knob arithmetic, each part as a table of input and expected output: angle
 * (−135..135) to level (0..100) and back, the icon position on the arc, the level bands and the
 * alpha for an opacity.
 */
#include "panel/level_mapping.h"

#include <gtest/gtest.h>

namespace {

using panel::LevelBand;

TEST(LevelMapping, AngleToLevel)
{
    struct Case { int angle; int level; };
    // Levels are not spread evenly: −135 to −133 all read as 0, and level 1 begins only at −132.
    constexpr Case kCases[] = {{-135, 0}, {-134, 0}, {-133, 0}, {-132, 1}, {-27, 40},
                               {0, 50},   {2, 50},   {45, 66},  {135, 100}};
    for (auto [angle, level] : kCases) EXPECT_EQ(panel::LevelFromAngle(angle), level) << angle;
}

TEST(LevelMapping, LevelToAngle)
{
    struct Case { int level; int angle; };
    // 51 shares 50's angle, so it reads back one lower.
    constexpr Case kCases[] = {{40, -27}, {50, 2}, {51, 2}, {67, 45}, {0, -135}, {100, 135},
                               // Hand-edited profiles: limited to the knob's range.
                               {-5, -135}, {1000, 135}, {2147483647, 135}, {-2147483647 - 1, -135}};
    for (auto [level, angle] : kCases) EXPECT_EQ(panel::AngleFromLevel(level), angle) << level;
}

// A saved level comes back on the knob unchanged for 1..50 and the tens, and
// one lower for the other levels above 50: what the user sees after a restart.
TEST(LevelMapping, SavedLevelsReadBack)
{
    for (int level = 1; level <= 100; ++level) {
        const int back = panel::LevelFromAngle(panel::AngleFromLevel(level));
        // For example 75 gives angle 67, which reads as 74.
        const bool unchanged = level <= 50 || level % 10 == 0;
        EXPECT_EQ(back, unchanged ? level : level - 1) << level;
    }
}

TEST(LevelMapping, IconRunsOnTheArc)
{
    struct Case { int angle; int x; int y; };
    // Angles of opposite sign mirror each other about x = 200, and angle 0 is the top of the arc.
    constexpr Case kCases[] = {{0, 200, 10},    {90, 319, 130},  {-90, 80, 130},  {45, 284, 46},
                               {-45, 115, 46},  {135, 284, 215}, {-135, 115, 215}};
    for (auto [angle, x, y] : kCases) {
        const auto p = panel::IconPositionForAngle(angle);
        EXPECT_EQ(p.x, x) << angle;
        EXPECT_EQ(p.y, y) << angle;
    }
}

TEST(LevelMapping, Bands)
{
    struct Case { int level; LevelBand band; };
    // Levels outside 0..100 fall in no band.
    constexpr Case kCases[] = {{0, LevelBand::Day},    {25, LevelBand::Day},    {26, LevelBand::Dusk},
                               {50, LevelBand::Dusk},  {51, LevelBand::Night},  {100, LevelBand::Night},
                               {-1, LevelBand::None},  {101, LevelBand::None}};
    for (auto [level, band] : kCases) EXPECT_EQ(panel::BandOfLevel(level), band) << level;
}

TEST(LevelMapping, ConstantAlpha)
{
    struct Case { int opacity; int alpha; };
    // Opacity outside 0..100, even 255, gives the same alpha as 100.
    constexpr Case kCases[] = {{100, 254}, {255, 254}, {-1, 254}, {101, 254}, {50, 127}, {0, 0}};
    for (auto [opacity, alpha] : kCases) EXPECT_EQ(panel::ConstantAlphaForOpacity(opacity), alpha) << opacity;
}

}  // namespace
