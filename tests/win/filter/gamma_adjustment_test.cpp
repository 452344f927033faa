// Needs a display with a gamma ramp (the Xorg dummy display).
#include <gtest/gtest.h>

#include <cstring>

#include "display_ramp.h"
#include "filter/gamma_adjustment.h"

namespace {

class GammaAdjustmentTest : public ::testing::Test {
protected:
    // A known base, and the display left as it was found.
    void SetUp() override { WriteDisplayRamp(IdentityRamp()); }
    void TearDown() override { WriteDisplayRamp(IdentityRamp()); }

    static void CaptureAndBuild()
    {
        ASSERT_TRUE(CaptureBaseRamp()) << "run this on a display with a gamma ramp";
        BuildRampTable();
    }
};

TEST_F(GammaAdjustmentTest, CapturesTheDisplayRampAsTheBase)
{
    CaptureAndBuild();
    const GammaRamp identity = IdentityRamp();
    EXPECT_EQ(std::memcmp(&BaseRamp(), &identity, sizeof identity), 0);
    EXPECT_TRUE(IsRampTableBuilt());
    EXPECT_NE(CGammaAdjustment::Existing(), nullptr);
}

TEST_F(GammaAdjustmentTest, EveryLevelPutsItsRowOnTheDisplay)
{
    CaptureAndBuild();
    struct Case {
        int level, row;
    };
    // Out-of-range levels are limited to the table.
    constexpr Case kCases[] = {{40, 40}, {1, 1}, {100, 100}, {0, 0}, {73, 73}, {150, 100}, {-5, 0}};
    for (auto [level, row] : kCases) {
        ApplyFilterLevel(level);
        EXPECT_EQ(RampDifference(ReadDisplayRamp(), RampTableRow(row)), "") << "level " << level;
    }
    ApplyFilterLevel(40);
    const GammaRamp shown = ReadDisplayRamp();
    EXPECT_EQ(shown.red[255] >> 8, 62913 >> 8);
    EXPECT_EQ(shown.green[255] >> 8, 58981 >> 8);
    EXPECT_EQ(shown.blue[255] >> 8, 52428 >> 8);
}

TEST_F(GammaAdjustmentTest, RestorePutsTheBaseBack)
{
    CaptureAndBuild();
    ApplyFilterLevel(100);
    ASSERT_NE(RampDifference(ReadDisplayRamp(), BaseRamp()), "");
    RestoreBaseRamp();
    const GammaRamp shown = ReadDisplayRamp();
    EXPECT_EQ(std::memcmp(&shown, &BaseRamp(), sizeof shown), 0);
}

// The base is what the display carried at the first capture: a capture
// repeated later, with our own tint on the display, must not become the
// base, or the table and Exit would compound that tint.
TEST_F(GammaAdjustmentTest, ALaterCaptureKeepsTheFirstBase)
{
    CaptureAndBuild();
    const GammaRamp row40 = RampTableRow(40);
    ApplyFilterLevel(40);
    EXPECT_TRUE(CaptureBaseRamp());
    BuildRampTable();

    EXPECT_EQ(RampDifference(BaseRamp(), IdentityRamp()), "");
    EXPECT_EQ(std::memcmp(&RampTableRow(40), &row40, sizeof row40), 0);
    RestoreBaseRamp();
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), IdentityRamp()), "");
}

// Another program's ramp (here: the identity written by the test) is
// replaced by ours only when the displays are checked or an event asks for
// the level again; a display change keeps the base captured at start.
TEST_F(GammaAdjustmentTest, ResetRampsGetTheLevelBackAndRestoreEndsThat)
{
    CaptureAndBuild();
    ApplyFilterLevel(40);
    EXPECT_FALSE(ReassertFilterLevel());  // our row is on the display

    for (void (*event)() : {+[] { ReassertFilterLevel(); }, &ReapplyFilterLevel, &RefreshDisplays}) {
        WriteDisplayRamp(IdentityRamp());
        event();
        EXPECT_EQ(RampDifference(ReadDisplayRamp(), RampTableRow(40)), "");
    }
    EXPECT_EQ(RampDifference(BaseRamp(), IdentityRamp()), "");

    RestoreBaseRamp();
    const GammaRamp other = RampTableRow(10);
    WriteDisplayRamp(other);
    ReapplyFilterLevel();
    EXPECT_FALSE(ReassertFilterLevel());
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), other), "");  // the filter is off: left alone
}

}  // namespace
