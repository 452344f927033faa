// The level state over the real display: the ramps it captures and writes
// through GDI, read back with GetDeviceGammaRamp. Needs a display with a
// gamma ramp (the Xorg dummy display).
#include <gtest/gtest.h>

#include <cstring>

#include "display_ramp.h"
#include "filter/crash_restore.h"
#include "filter/gamma_adjustment.h"

namespace {

class ScreenFilterTest : public ::testing::Test {
protected:
    // A known base, and the display left as it was found.
    void SetUp() override { WriteDisplayRamp(IdentityRamp()); }
    void TearDown() override { WriteDisplayRamp(IdentityRamp()); }

    void Start()
    {
        filter.Start(40, std::nullopt);
        ASSERT_FALSE(filter.State().Displays().empty()) << "run this on a display with a gamma ramp";
    }
    CLevelState& State() { return filter.State(); }

    CScreenFilter filter;
};

TEST_F(ScreenFilterTest, CapturesTheDisplayRampAsTheBase)
{
    Start();
    const GammaRamp identity = IdentityRamp();
    EXPECT_EQ(std::memcmp(&State().Displays().front().base, &identity, sizeof identity), 0);
    EXPECT_NE(CGammaAdjustment::Existing(), nullptr);
}

TEST_F(ScreenFilterTest, EveryLevelPutsItsRowOnTheDisplay)
{
    Start();
    struct Case {
        int level, row;
    };
    // Out-of-range levels are limited to the table.
    constexpr Case kCases[] = {{40, 40}, {1, 1}, {100, 100}, {0, 0}, {73, 73}, {150, 100}, {-5, 0}};
    for (auto [level, row] : kCases) {
        State().HandLevel(level, false);
        EXPECT_EQ(RampDifference(ReadDisplayRamp(), IdentityRow(row)), "") << "level " << level;
    }
    State().HandLevel(40, false);
    const GammaRamp shown = ReadDisplayRamp();
    EXPECT_EQ(shown.red[255] >> 8, 62913 >> 8);
    EXPECT_EQ(shown.green[255] >> 8, 58981 >> 8);
    EXPECT_EQ(shown.blue[255] >> 8, 52428 >> 8);
}

TEST_F(ScreenFilterTest, ExitPutsTheBaseBackAndWritesNothingAfter)
{
    Start();
    State().HandLevel(100, false);
    ASSERT_NE(RampDifference(ReadDisplayRamp(), IdentityRamp()), "");
    State().Exit();
    const GammaRamp shown = ReadDisplayRamp();
    const GammaRamp identity = IdentityRamp();
    EXPECT_EQ(std::memcmp(&shown, &identity, sizeof shown), 0);
    State().HandLevel(60, true);
    filter.RefreshDisplays();
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), identity), "");
}

// Another program's ramp (here: the identity written by the test) is
// replaced by ours when the displays are checked or an event asks for the
// level again; a display change keeps the base captured at start, which
// now shows our own tint.
TEST_F(ScreenFilterTest, ResetRampsGetTheLevelBackUnlessTheFilterIsOff)
{
    Start();
    State().HandLevel(40, false);
    for (auto event : {+[](CScreenFilter& f) { f.State().Check(); }, +[](CScreenFilter& f) { f.State().PutBack(); },
                       +[](CScreenFilter& f) { f.RefreshDisplays(); }}) {
        WriteDisplayRamp(IdentityRamp());
        event(filter);
        EXPECT_EQ(RampDifference(ReadDisplayRamp(), IdentityRow(40)), "");
    }
    EXPECT_EQ(RampDifference(State().Displays().front().base, IdentityRamp()), "");

    State().ToggleOff();
    const GammaRamp other = IdentityRow(10);
    WriteDisplayRamp(other);
    State().PutBack();
    State().Check();
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), other), "");  // the filter is off: left alone
}

// What the crash handlers write comes from the copy kept apart, which
// survives the state that made it.
TEST_F(ScreenFilterTest, TheCrashCopyPutsTheBasesBackAfterTheStateIsGone)
{
    {
        CScreenFilter gone;
        gone.Start(40, std::nullopt);
        gone.State().HandLevel(70, false);
        ASSERT_EQ(RampDifference(ReadDisplayRamp(), IdentityRow(70)), "");
    }
    RestoreKeptBases();
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), IdentityRamp()), "");
}

}  // namespace
