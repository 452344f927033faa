/*
 * Checks how a level is shown and typed as text, and that each level 0..100 has a knob angle that
 * reads back exactly as it.
 */
#include "panel/level_text.h"

#include "panel/level_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelText, FormatsWithPercentSign)
{
    EXPECT_EQ(panel::LevelText(0), u"0%");
    EXPECT_EQ(panel::LevelText(40), u"40%");
    EXPECT_EQ(panel::LevelText(100), u"100%");
}

TEST(LevelText, ParsesWholeLevelsAndRejectsEverythingElse)
{
    struct Case { std::u16string text; std::optional<int> level; };
    // Accepted are ASCII digits with optional leading zeros, surrounding spaces and one trailing
    // percent sign. Anything above 100, signed, split, fractional or in full-width digits is
    // rejected.
    const Case cases[] = {
        {u"40", 40}, {u"40%", 40}, {u" 40 % ", 40}, {u"0", 0}, {u"100%", 100}, {u"007", 7},
        {u"101", std::nullopt}, {u"99999999999999999999", std::nullopt},  // never overflows
        {u"-5", std::nullopt}, {u"", std::nullopt}, {u"%", std::nullopt}, {u"   ", std::nullopt},
        {u"4 0", std::nullopt}, {u"40%%", std::nullopt}, {u"40.5", std::nullopt}, {u"abc", std::nullopt},
        {u"\uFF14\uFF10", std::nullopt},  // full-width digits are no level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(panel::ParseLevelText(c.text), c.level);
    }
}

TEST(LevelText, EveryLevelHasAnAngleThatReadsBackAsIt)
{
    for (int level = 0; level <= 100; ++level) {
        // AngleFromLevel alone cannot serve here, since some levels above 50 read back one lower.
        const int angle = panel::AngleReadingAsLevel(level);
        EXPECT_EQ(panel::LevelFromAngle(angle), level) << level;
        EXPECT_GE(angle, panel::AngleFromLevel(level)) << level;  // never below the restoring angle
    }
    EXPECT_EQ(panel::AngleFromLevel(75), 67);  // the case that needs it: 67 reads as 74
    EXPECT_EQ(panel::AngleReadingAsLevel(75), 68);
}

}  // namespace
