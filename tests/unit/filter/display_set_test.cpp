/*
 * Tests how CDisplaySet and PutOnDisplay handle displays, using a fake RampPort that keeps one
 * GammaRamp per device name, refuses writes whose last blue entry is below a floor, and counts
 * every write. Update reads each listed device and captures its base ramp. PutOnDisplay then
 * writes either that display's table row for a level or its base, and records in `shown` what the
 * display now shows. The tests cover tables kept per display, keeping bases across updates, and
 * skipping displays that cannot be read or hold a flat or inverted ramp. They also cover settling
 * on the strongest row a display accepts and a display that accepts no write at all.
 */
#include "filter/display_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "test_ramps.h"

namespace {

// Displays by device name. A display refuses every ramp whose blue entry 255
// lies below `floor`, i.e. rows above some level; it counts the writes.
struct FakeDisplay {
    GammaRamp shown{};
    // Writes whose blue[255] is below this are refused. At 0 every ramp passes, since the entries
    // are unsigned.
    int floorBlue = 0;
    int writes = 0;
    // When false, ReadRamp fails, so Update cannot capture a base for this device.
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
        // at() throws for a device the test never added, so writes only reach displays set up with
        // AddDisplay.
        FakeDisplay& d = displays.at(device);
        // Counted before the refusal check, so `writes` counts attempts, which bounds the search
        // for an accepted row.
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
        // The static table is rebuilt from `base` on every call, so the returned copy depends only
        // on `base` and `level`.
        static RampTable table;
        BuildRampTable(base, table);
        return table[level];
    }
};

TEST_F(DisplaySetTest, EachDisplayGetsTheRowsOfItsOwnTableAndItsOwnBase)
{
    const GammaRamp first = ScaledIdentity(1.0), second = ScaledIdentity(0.6);
    AddDisplay(kFirst, first);
    AddDisplay(kSecond, second);
    set.Update({kFirst, kSecond}, port);
    for (int level : {0, 1, 40, 99, 100}) {
        // nullopt means each display took the row for the level that was asked.
        for (DisplayRamps& display : set.Displays()) EXPECT_EQ(PutOnDisplay(display, level, port), std::nullopt);
        EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(first, level))) << level;
        EXPECT_TRUE(Same(port.displays[kSecond].shown, Row(second, level))) << level;
        EXPECT_EQ(set.Displays()[1].shown, level);
    }
    // kShowsBase puts each display's captured base back instead of a row.
    for (DisplayRamps& display : set.Displays()) PutOnDisplay(display, kShowsBase, port);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, first));
    EXPECT_TRUE(Same(port.displays[kSecond].shown, second));
    EXPECT_EQ(set.Displays()[0].shown, kShowsBase);
}

TEST_F(DisplaySetTest, AnUpdateKeepsKnownBasesAndCapturesOnlyNewDisplays)
{
    const GammaRamp first = ScaledIdentity(1.0), second = ScaledIdentity(0.7);
    AddDisplay(kFirst, first);
    set.Update({kFirst}, port);
    // Update must keep the base captured earlier, not take row 50 as the new base.
    PutOnDisplay(set.Displays()[0], 50, port);  // the first display now shows our tint
    AddDisplay(kSecond, second);
    set.Update({kFirst, kSecond}, port);
    ASSERT_EQ(set.Displays().size(), 2u);
    EXPECT_TRUE(Same(set.Displays()[0].base, first));
    EXPECT_TRUE(Same(set.Displays()[1].base, second));
    // The level shown survives the Update.
    EXPECT_EQ(set.Displays()[0].shown, 50);

    // A device no longer listed is dropped from the set.
    set.Update({kSecond}, port);  // the first display was unplugged
    ASSERT_EQ(set.Displays().size(), 1u);
    EXPECT_EQ(set.Displays()[0].device, kSecond);
}

TEST_F(DisplaySetTest, UnreadableFlatOrInvertedDisplaysAreLeftAlone)
{
    // An all-zero ramp is the flat case.
    GammaRamp flat{};  // all zero: never captured, never sent back
    GammaRamp inverted = ScaledIdentity(1.0);
    // Reversing only blue makes blue entry 0 the largest.
    std::reverse(std::begin(inverted.blue), std::end(inverted.blue));
    const std::wstring kThird = L"\\\\.\\DISPLAY3";
    AddDisplay(kFirst, flat);
    AddDisplay(kSecond, ScaledIdentity(1.0));
    AddDisplay(kThird, inverted);
    port.displays[kSecond].readable = false;
    set.Update({kFirst, kSecond, kThird}, port);
    // The flat, unreadable and inverted displays are all skipped, so the set stays empty.
    EXPECT_TRUE(set.Displays().empty());
    EXPECT_FALSE(IsSendableRamp(inverted));
    // Even a very dim scaled identity is still sendable; only the inversion is rejected.
    EXPECT_TRUE(IsSendableRamp(ScaledIdentity(0.01)));
}

TEST_F(DisplaySetTest, RefusedRowsGiveTheStrongestAcceptedInFewTriesAndItIsRemembered)
{
    const GammaRamp base = ScaledIdentity(1.0);
    AddDisplay(kFirst, base);
    // The display refuses rows above level 62.
    port.displays[kFirst].floorBlue = Row(base, 62).blue[255];
    // Update captures the identity base; the floor only affects later writes.
    set.Update({kFirst}, port);
    DisplayRamps& display = set.Displays()[0];

    // Level 90 is refused, so PutOnDisplay settles on 62 and returns the level it reached.
    EXPECT_EQ(PutOnDisplay(display, 90, port), 62);
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(base, 62)));
    // The search for 62 must take no more than 8 write attempts.
    EXPECT_LE(port.displays[kFirst].writes, 8);
    EXPECT_EQ(display.strongestAccepted, 62);
    EXPECT_EQ(display.shown, 62);

    // Remembered: a stronger level goes straight to 62 in one write.
    const int before = port.displays[kFirst].writes;
    // Above the remembered limit, a single write goes straight to row 62, and this counts as no
    // new refusal.
    EXPECT_EQ(PutOnDisplay(display, 100, port), std::nullopt);
    EXPECT_EQ(port.displays[kFirst].writes - before, 1);
    EXPECT_EQ(display.shown, 62);
    // Levels below the limit are written as asked.
    EXPECT_EQ(PutOnDisplay(display, 30, port), std::nullopt);
    EXPECT_EQ(display.shown, 30);

    // A configuration change forgets it: the display may take more now.
    port.displays[kFirst].floorBlue = 0;
    // Update forgets strongestAccepted, so the raised limit shows on the next write.
    set.Update({kFirst}, port);
    EXPECT_EQ(PutOnDisplay(set.Displays()[0], 100, port), std::nullopt);
    EXPECT_EQ(set.Displays()[0].shown, 100);
}

TEST_F(DisplaySetTest, AWriteThatFailsForEveryRowIsNoRefusal)
{
    AddDisplay(kFirst, ScaledIdentity(1.0));
    set.Update({kFirst}, port);
    DisplayRamps& display = set.Displays()[0];
    PutOnDisplay(display, 40, port);
    // This is above any 16-bit entry, so every write is refused.
    port.displays[kFirst].floorBlue = 65536;  // a locked desktop: nothing gets through
    EXPECT_EQ(PutOnDisplay(display, 70, port), std::nullopt);
    // No refusal is concluded when every row fails, so the limit stays at kMaxFilterLevel.
    EXPECT_EQ(display.strongestAccepted, kMaxFilterLevel);
    // The display's content is no longer known after a failed write.
    EXPECT_EQ(display.shown, kShowsUnknown);
    EXPECT_EQ(PutOnDisplay(display, kShowsBase, port), std::nullopt);
    EXPECT_EQ(display.shown, kShowsUnknown);
    // The fake still holds row 40, the last write it accepted.
    EXPECT_TRUE(Same(port.displays[kFirst].shown, Row(ScaledIdentity(1.0), 40)));
}

TEST(RampShown, EightBitReadBackOfOurRowIsTheSame)
{
    GammaRamp set{};
    // The largest value is 255 × 200 = 51000, which fits in 16 bits.
    for (int i = 0; i < 256; ++i) set.red[i] = set.green[i] = set.blue[i] = static_cast<uint16_t>(i * 200);
    GammaRamp shown = set;
    // Clearing the low byte models an 8-bit read-back of the red channel.
    for (uint16_t& v : shown.red) v = static_cast<uint16_t>(v & 0xFF00);
    EXPECT_TRUE(SameRampShown(shown, set));
    // A change in the high byte is a visible difference, not rounding.
    shown.blue[200] = static_cast<uint16_t>(shown.blue[200] + 0x100);
    EXPECT_FALSE(SameRampShown(shown, set));
}

}  // namespace
