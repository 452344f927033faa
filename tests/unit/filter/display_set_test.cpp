#include "filter/display_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

GammaRamp ScaledIdentity(double scale)
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257 * scale);
    return ramp;
}

bool Same(const GammaRamp& a, const GammaRamp& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Displays by device name. A display refuses every ramp whose blue entry 255
// lies below `floor`, i.e. rows above some level; it counts the writes.
struct FakeDisplay {
    GammaRamp shown{};
    int floorBlue = 0;
    int writes = 0;
    bool readable = true;
};

struct FakePort : RampPort {
    std::map<std::wstring, FakeDisplay> displays;

    bool ReadRamp(const std::wstring& device, GammaRamp& ramp) override
    {
        auto it = displays.find(device);
        if (it == displays.end() || !it->second.readable) return false;
        ramp = it->second.shown;
        return true;
    }
    bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) override
    {
        FakeDisplay& d = displays.at(device);
        ++d.writes;
        if (ramp.blue[255] < d.floorBlue) return false;
        d.shown = ramp;
        return true;
    }
};

const std::wstring kFirst = L"\\\\.\\DISPLAY1";
const std::wstring kSecond = L"\\\\.\\DISPLAY2";

struct DisplaySetTest : ::testing::Test {
    FakePort port;
    CDisplaySet set;

    void AddDisplay(const std::wstring& device, const GammaRamp& base) { port.displays[device].shown = base; }
    // The row a table built from `base` holds for `level`.
    static GammaRamp Row(const GammaRamp& base, int level)
    {
        static RampTable table;
        BuildRampTable(base, table);
        return table[level];
    }
};

TEST_F(DisplaySetTest, OneDisplayGetsTheRowsOfTheSingleTable)
{
    const GammaRamp base = ScaledIdentity(0.9);
    AddDisplay(kFirst, base);
    set.Update({kFirst}, port);
    for (int level : {0, 1, 40, 99, 100}) {
        EXPECT_EQ(set.Apply(level, port).applied, level);
        EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(base, level))) << level;
    }
    EXPECT_EQ(set.Apply(250, port).applied, 100);  // clamped like a table row
    set.Restore(port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, base));
}

TEST_F(DisplaySetTest, EachDisplayIsTintedAndRestoredFromItsOwnBase)
{
    const GammaRamp first = ScaledIdentity(1.0), second = ScaledIdentity(0.6);
    AddDisplay(kFirst, first);
    AddDisplay(kSecond, second);
    set.Update({kFirst, kSecond}, port);
    set.Apply(70, port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(first, 70)));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(second, 70)));
    EXPECT_FALSE(Same(Row(first, 70), Row(second, 70)));
    set.Restore(port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, first));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, second));
}

TEST_F(DisplaySetTest, AnUpdateKeepsKnownBasesAndCapturesOnlyNewDisplays)
{
    const GammaRamp first = ScaledIdentity(1.0), second = ScaledIdentity(0.7);
    AddDisplay(kFirst, first);
    set.Update({kFirst}, port);
    set.Apply(50, port);  // the first display now shows our tint
    AddDisplay(kSecond, second);
    set.Update({kFirst, kSecond}, port);
    ASSERT_EQ(set.Displays().size(), 2u);
    EXPECT_TRUE(Same(set.Displays()[0].base, first));
    EXPECT_TRUE(Same(set.Displays()[1].base, second));
    set.Reapply(port);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(second, 50)));

    set.Update({kSecond}, port);  // the first display was unplugged
    ASSERT_EQ(set.Displays().size(), 1u);
    EXPECT_EQ(set.Displays()[0].device, kSecond);
}

TEST_F(DisplaySetTest, UnreadableOrFlatDisplaysAreLeftAlone)
{
    GammaRamp flat{};  // all zero: never captured, never sent back
    AddDisplay(kFirst, flat);
    AddDisplay(kSecond, ScaledIdentity(1.0));
    port.displays[kSecond].readable = false;
    set.Update({kFirst, kSecond}, port);
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set.Apply(40, port).applied, -1);
    set.Restore(port);
    EXPECT_EQ(port.displays[kFirst].writes + port.displays[kSecond].writes, 0);
}

TEST_F(DisplaySetTest, RefusedRowsGiveTheStrongestAcceptedInFewTriesAndItIsRemembered)
{
    const GammaRamp base = ScaledIdentity(1.0);
    AddDisplay(kFirst, base);
    AddDisplay(kSecond, base);
    // The first display refuses rows above level 62.
    port.displays[kFirst].floorBlue = Row(base, 62).blue[255];
    set.Update({kFirst, kSecond}, port);

    ApplyOutcome outcome = set.Apply(90, port);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.applied, 62);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(base, 62)));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(base, 90)));
    EXPECT_LE(port.displays[kFirst].writes, 9);
    EXPECT_EQ(set.Displays()[0].strongestAccepted, 62);

    // Remembered: a stronger level goes straight to 62 in one write.
    const int before = port.displays[kFirst].writes;
    outcome = set.Apply(100, port);
    EXPECT_EQ(outcome.applied, 62);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(port.displays[kFirst].writes - before, 1);
    EXPECT_FALSE(set.Apply(30, port).refused);

    // A configuration change forgets it: the display may take more now.
    port.displays[kFirst].floorBlue = 0;
    set.Update({kFirst, kSecond}, port);
    EXPECT_EQ(set.Apply(100, port).applied, 100);
}

TEST_F(DisplaySetTest, ADisplayRefusingEveryRowGetsNothing)
{
    AddDisplay(kFirst, ScaledIdentity(1.0));
    set.Update({kFirst}, port);
    port.displays[kFirst].floorBlue = 65536;
    EXPECT_EQ(set.Apply(40, port).applied, -1);
    EXPECT_EQ(set.Displays()[0].strongestAccepted, -1);
}

TEST_F(DisplaySetTest, ReassertPutsOurRowBackOnlyWhereAnotherRampIsShown)
{
    const GammaRamp base = ScaledIdentity(1.0);
    AddDisplay(kFirst, base);
    AddDisplay(kSecond, base);
    set.Update({kFirst, kSecond}, port);
    set.Apply(40, port);
    // 8-bit read-back of our own row is not a change.
    for (uint16_t& v : port.displays[kFirst].shown.red) v = static_cast<uint16_t>(v & 0xFF00);
    port.displays[kSecond].shown = base;  // a game put its own ramp
    const int firstWrites = port.displays[kFirst].writes;
    EXPECT_TRUE(set.Reassert(port));
    EXPECT_EQ(port.displays[kFirst].writes, firstWrites);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(base, 40)));
    EXPECT_FALSE(set.Reassert(port));

    set.Restore(port);  // filter off: nothing to put back, nothing re-applied
    port.displays[kSecond].shown = ScaledIdentity(0.5);
    EXPECT_FALSE(set.Reassert(port));
    EXPECT_EQ(set.Reapply(port).applied, -1);
}

TEST_F(DisplaySetTest, APausedDisplayKeepsItsBaseWhileTheOthersFollowTheLevel)
{
    const GammaRamp first = ScaledIdentity(1.0), second = ScaledIdentity(0.8);
    AddDisplay(kFirst, first);
    AddDisplay(kSecond, second);
    set.Update({kFirst, kSecond}, port);
    set.Apply(60, port);

    const int firstWrites = port.displays[kFirst].writes;
    set.Pause({kSecond}, port);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, second));
    EXPECT_EQ(port.displays[kFirst].writes, firstWrites);
    set.Pause({kSecond}, port);  // still the same window in front: no write

    const int pausedWrites = port.displays[kSecond].writes;
    EXPECT_EQ(set.Apply(80, port).applied, 80);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(first, 80)));
    set.Reapply(port);
    // The program in front sets a ramp of its own: it is left to it.
    port.displays[kSecond].shown = ScaledIdentity(0.5);
    EXPECT_FALSE(set.Reassert(port));
    EXPECT_EQ(port.displays[kSecond].writes, pausedWrites);
    EXPECT_EQ(set.RequestedLevel(), 80);

    // The window leaves the front: the level asked for meanwhile comes back.
    EXPECT_EQ(set.Pause({}, port).applied, 80);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(second, 80)));
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(first, 80)));
}

TEST_F(DisplaySetTest, PausingMovesBetweenDisplaysAndSurvivesAConfigurationChange)
{
    const GammaRamp base = ScaledIdentity(1.0);
    AddDisplay(kFirst, base);
    AddDisplay(kSecond, base);
    set.Update({kFirst, kSecond}, port);
    set.Apply(40, port);
    set.Pause({kFirst}, port);
    set.Pause({kSecond}, port);  // the full-screen window moved
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(base, 40)));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, base));

    set.Update({kFirst, kSecond}, port);
    set.Reapply(port);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, base));
    EXPECT_TRUE(set.Displays()[1].paused);

    // A window spanning both, then a device name that is no display.
    set.Pause({kFirst, kSecond, L"\\\\.\\DISPLAY9"}, port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, base));
    EXPECT_EQ(set.Apply(70, port).applied, -1);  // every display paused
    set.Pause({}, port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(base, 70)));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(base, 70)));
}

TEST_F(DisplaySetTest, WithTheFilterOffPausingWritesNothingAndExitLeavesThePausedDisplay)
{
    AddDisplay(kFirst, ScaledIdentity(1.0));
    AddDisplay(kSecond, ScaledIdentity(1.0));
    set.Update({kFirst, kSecond}, port);
    set.Pause({kSecond}, port);  // before the fade's first write
    set.Pause({}, port);
    EXPECT_EQ(port.displays[kFirst].writes + port.displays[kSecond].writes, 0);

    set.Apply(50, port);
    set.Pause({kSecond}, port);
    const GammaRamp game = ScaledIdentity(0.3);
    port.displays[kSecond].shown = game;
    set.Restore(port);  // Exit while the game is in front: its ramp stays
    EXPECT_TRUE(Same(port.displays[kSecond].shown, game));
    EXPECT_TRUE(Same(port.displays[kFirst].shown, ScaledIdentity(1.0)));
    const int writes = port.displays[kSecond].writes;
    set.Pause({}, port);  // nothing asked for any more
    EXPECT_EQ(port.displays[kSecond].writes, writes);
}

TEST_F(DisplaySetTest, ADisplayComingBackFromPauseMayRefuseTheLevel)
{
    const GammaRamp base = ScaledIdentity(1.0);
    AddDisplay(kFirst, base);
    AddDisplay(kSecond, base);
    set.Update({kFirst, kSecond}, port);
    set.Pause({kSecond}, port);
    EXPECT_FALSE(set.Apply(90, port).refused);
    port.displays[kSecond].floorBlue = Row(base, 62).blue[255];
    const ApplyOutcome outcome = set.Pause({}, port);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.applied, 62);
    EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(base, 62)));
}

}  // namespace
