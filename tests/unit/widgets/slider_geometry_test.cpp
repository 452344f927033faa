/*
 * Pins down the slider arithmetic on the panel's geometry: position to thumb-centre pixel and
 * back, the clamps, where a press lands on the thumb, keyboard steps, and degenerate or int-wide
 * ranges. With margins 2 and a 30-pixel thumb the centre runs from 2 + 15 = 17 to 160 - 2 - 15 =
 * 143, a track of 126 pixels for a range of 270.
 */
#include "widgets/slider_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace widgets {
namespace {

// The control panel's level slider: channel 160 wide, thumb 30, margins 2.
constexpr SliderGeometry kPanel{-135, 135, 160, 30, 2, 2};

TEST(SliderGeometry, PositionToPixelOnThePanel)
{
    struct Case { int position; int pixel; };
    // Position 50 is 185 of 270 along, 185 × 126 / 270 = 86.3 pixels past 17, expected as 103;
    // -134 is only 0.47 in and stays at 17.
    constexpr Case kCases[] = {{-135, 17}, {-134, 17}, {0, 80}, {1, 80}, {50, 103}, {135, 143}};
    for (auto [position, pixel] : kCases) EXPECT_EQ(PositionToPixel(kPanel, position), pixel) << position;
}

TEST(SliderGeometry, PixelToPositionOnThePanel)
{
    struct Case { int pixel; int position; };
    // Pixel 18 is 1 × 270 / 126 = 2.14 above -135, that is -132.86, and the expected -132 shows
    // the fraction dropped toward zero; 81 gives 2.14 and reads 2.
    constexpr Case kCases[] = {{17, -135}, {18, -132}, {19, -130}, {79, -2},
                               {80, 0},    {81, 2},    {142, 132}, {143, 135}};
    for (auto [pixel, position] : kCases) EXPECT_EQ(PixelToPosition(kPanel, pixel), position) << pixel;
}

TEST(SliderGeometry, ThumbCentreStaysOnTheTrack)
{
    struct Case { int x; int limited; };
    constexpr Case kCases[] = {{-500, 17}, {0, 17}, {16, 17}, {17, 17}, {80, 80}, {143, 143}, {144, 143}, {9000, 143}};
    for (auto [x, limited] : kCases) EXPECT_EQ(ClampThumbCentre(kPanel, x), limited) << x;
}

TEST(SliderGeometry, PositionIsLimitedToTheRange)
{
    struct Case { int position; int limited; };
    constexpr Case kCases[] = {{INT_MIN, -135}, {-136, -135}, {-135, -135}, {7, 7}, {135, 135}, {136, 135}, {INT_MAX, 135}};
    for (auto [position, limited] : kCases) EXPECT_EQ(ClampPosition(kPanel, position), limited) << position;
}

// Position 0 has its centre at 80; the thumb reaches 15 pixels either side.
TEST(SliderGeometry, GrabOffsetOnTheThumbJumpElsewhere)
{
    struct Case { int x; int offset; };
    // 64 and 96 lie outside 80 ± 15, so the press is a jump and the offset is 0, as it is at 17.
    constexpr Case kCases[] = {{80, 0}, {70, -10}, {65, -15}, {95, 15}, {64, 0}, {96, 0}, {17, 0}};
    for (auto [x, offset] : kCases) EXPECT_EQ(GrabOffset(kPanel, 0, x), offset) << x;
}

TEST(SliderGeometry, KeySteps)
{
    struct Case { int position; SliderStep step; int result; };
    constexpr Case kCases[] = {
        {0, SliderStep::PageBack, -20},     {0, SliderStep::PageForward, 20}, {7, SliderStep::ToMaximum, 135},
        {7, SliderStep::ToMinimum, -135},   {7, SliderStep::LineBack, 6},     {7, SliderStep::LineForward, 8},
        // Beyond the ends only the clamp that follows brings it back.
        {-135, SliderStep::LineBack, -136}, {130, SliderStep::PageForward, 150},
    };
    // Page steps move by the 20 passed in, line steps by 1.
    for (auto [position, step, result] : kCases)
        EXPECT_EQ(PositionAfterStep(kPanel, position, 20, step), result) << position << " " << static_cast<int>(step);
}

TEST(SliderGeometry, StepsSaturateAtTheIntRange)
{
    constexpr SliderGeometry kWide{INT_MIN, INT_MAX, 160, 30, 2, 2};
    EXPECT_EQ(PositionAfterStep(kWide, INT_MAX, 20, SliderStep::LineForward), INT_MAX);
    EXPECT_EQ(PositionAfterStep(kWide, INT_MIN, 20, SliderStep::PageBack), INT_MIN);
}

// A range or track of no length would divide by zero; the thumb then rests
// at the start of the track and every pixel reads as the minimum.
TEST(SliderGeometry, DegenerateGeometryIsDefined)
{
    struct Case { const char* name; SliderGeometry g; };
    // Track length is width minus both margins minus the thumb: 34 - 4 - 30 = 0 and 20 - 4 - 30 =
    // -14; the thumb still rests at 2 + 15 = 17.
    const Case kCases[] = {
        {"empty range", {5, 5, 160, 30, 2, 2}},
        {"inverted range", {10, -10, 160, 30, 2, 2}},
        {"track of no length", {-135, 135, 34, 30, 2, 2}},
        {"thumb wider than the control", {-135, 135, 20, 30, 2, 2}},
    };
    for (const auto& [name, g] : kCases) {
        EXPECT_EQ(PositionToPixel(g, g.maximum), 17) << name;
        EXPECT_EQ(PixelToPosition(g, 80), g.minimum) << name;
    }
}

TEST(SliderGeometry, ExtremeRangesDoNotOverflow)
{
    // This range spans 2^32 - 1 values, more than an int holds, yet the ends must still land
    // exactly on 17 and 143.
    constexpr SliderGeometry kWide{INT_MIN, INT_MAX, 160, 30, 2, 2};
    EXPECT_EQ(PositionToPixel(kWide, INT_MIN), 17);
    EXPECT_EQ(PositionToPixel(kWide, INT_MAX), 143);
    EXPECT_EQ(PixelToPosition(kWide, 17), INT_MIN);
    EXPECT_EQ(PixelToPosition(kWide, 143), INT_MAX);
    // Far outside the track the position saturates instead of wrapping.
    EXPECT_EQ(PixelToPosition(kWide, INT_MAX), INT_MAX);
    EXPECT_EQ(PixelToPosition(kWide, INT_MIN), INT_MIN);
}

}  // namespace
}  // namespace widgets
