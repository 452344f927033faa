/*
 * Checks the DPI helpers against worked numbers: lengths scaled from 96 DPI, boxes scaled edge by
 * edge, font points turned into pixels, and the art scale chosen for a DPI.
 */
#include "widgets/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

using widgets::Box;

TEST(DpiScale, LengthsRoundToTheNearestPixelAndStayAt96)
{
    struct Case { int value, dpi, want; };
    // Each want is value × dpi / 96 rounded half away from zero; 47 and 961 fall back to 96 while
    // 960 still scales, so 355 becomes 3550.
    const Case cases[] = {
        {355, 96, 355}, {109, 96, 109}, {-65, 96, -65},
        {355, 120, 444},   // 443.75
        {109, 120, 136},   // 136.25
        {3, 120, 4},       // 3.75
        {2, 120, 3},       // 2.5 rounds up
        {-65, 144, -98},   // -97.5 rounds away from zero
        {-260, 120, -325},
        {420, 192, 840}, {279, 144, 419},  // 418.5
        {0, 192, 0},
        // No usable DPI: laid out as at 96.
        {355, 0, 355}, {355, -120, 355}, {355, 47, 355}, {355, 961, 355}, {355, 960, 3550},
    };
    for (const Case& c : cases) EXPECT_EQ(widgets::ScaleForDpi(c.value, c.dpi), c.want) << c.value << " at " << c.dpi;
}

TEST(DpiScale, BoxesScaleByTheirEdgesSoNeighboursStillTouch)
{
    // Two boxes side by side at 96 DPI (the second starts where the first ends).
    const Box a{23, 26, 59, 72}, b{82, 26, 240, 72};
    // At 144 DPI box a runs 23..82: 34.5 rounds to 35 and 82 becomes 123, a width of 88, where
    // scaling the width 59 alone would give 89.
    for (int dpi : {96, 120, 144, 168, 192}) {
        const Box sa = widgets::ScaleBox(a, dpi), sb = widgets::ScaleBox(b, dpi);
        EXPECT_EQ(sa.x + sa.width, sb.x) << dpi;
        EXPECT_EQ(sa.y, widgets::ScaleForDpi(26, dpi));
        EXPECT_EQ(sa.y + sa.height, widgets::ScaleForDpi(98, dpi));
    }
    const Box same = widgets::ScaleBox(a, 96);
    EXPECT_EQ(same.x, 23);
    EXPECT_EQ(same.width, 59);
    EXPECT_EQ(same.height, 72);
}

TEST(DpiScale, FontsInPointsBecomePixelsAtTheDpi)
{
    EXPECT_FLOAT_EQ(widgets::PointsToPixels(9, 96), 12.0f);
    EXPECT_FLOAT_EQ(widgets::PointsToPixels(15, 192), 40.0f);
    EXPECT_FLOAT_EQ(widgets::PointsToPixels(20, 0), widgets::PointsToPixels(20, 96));
}

TEST(DpiScale, ArtIsTakenFromTheNearestSizeUp)
{
    struct Case { int dpi, maxScale, want; };
    // The expected scale is dpi / 96 rounded up, at least 1 and at most maxScale; 97 already needs
    // 2.
    const Case cases[] = {
        {96, 2, 1}, {72, 2, 1}, {97, 2, 2}, {120, 2, 2}, {144, 2, 2}, {192, 2, 2},
        {288, 2, 2},            // larger than any: the largest there is
        {288, 3, 3}, {0, 2, 1}, // no usable DPI: 96
        {144, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(widgets::ArtScaleForDpi(c.dpi, c.maxScale), c.want) << c.dpi;
}

}  // namespace
