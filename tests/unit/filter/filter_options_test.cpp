/*
 * Table tests for the free functions that turn profile text into filter options and keep hotkey
 * steps within the level range.
 */
#include "filter/filter_options.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(FilterOptions, GammaCheckSecondsFromText)
{
    const struct {
        const char* text;
        int seconds;
    } kCases[] = {
        {"", 0},   {"0", 0},   {"2", 2},     {"30", 30},        {"3600", 3600}, {"99999", 3600},
        {"-5", 0}, {"2s", 0},  {" 2", 0},    {"1.5", 0},        {"abc", 0},     {"99999999999999", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(GammaCheckSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

// Only exactly "0" turns hotkeys off; empty text leaves them on.
TEST(FilterOptions, HotkeysAreOffOnlyForZero)
{
    EXPECT_FALSE(HotkeysWanted("0"));
    EXPECT_TRUE(HotkeysWanted(""));
    EXPECT_TRUE(HotkeysWanted("1"));
}

// Only exactly "1" turns the watch on; padded or other truthy text does not.
TEST(FilterOptions, FullScreenPauseIsOnOnlyForOne)
{
    EXPECT_TRUE(FullScreenWatchWanted("1"));
    for (const char* off : {"", "0", "2", "01", " 1", "yes", "true"})
        EXPECT_FALSE(FullScreenWatchWanted(off)) << '"' << off << '"';
}

TEST(FilterOptions, HotkeyStepsStayWithinTheLevels)
{
    const struct {
        int level, delta, expected;
    } kCases[] = {
        {0, 10, 10},  {0, -10, 0},   {5, 10, 15},    {5, -10, 0},
        {95, 10, 100}, {95, -10, 85}, {100, 10, 100}, {100, -10, 90},
        // Levels from a profile edited by hand: the step starts at the end
        // the display shows, and no sum overflows.
        {1000, -10, 90}, {1000, 10, 100}, {-5, 10, 10}, {-5, -10, 0},
        {INT_MAX, 10, 100}, {INT_MAX, -10, 90}, {INT_MIN, -10, 0}, {INT_MIN, INT_MIN, 0},
        {50, INT_MAX, 100}, {50, INT_MIN, 0}, {INT_MIN, 10, 10},
    };
    // The start is clamped to 0..100 before the step. For example, 1000 - 10 gives 100 - 10 = 90,
    // and INT_MIN + 10 gives 0 + 10 = 10.
    for (const auto& c : kCases)
        EXPECT_EQ(SteppedLevel(c.level, c.delta), c.expected) << c.level << " " << c.delta;
}

}  // namespace
