// The bases kept across runs: their stored form, which ramp becomes a
// display's base at first sight, and a start after a forced kill.
#include "filter/kept_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "filter/level_state.h"
#include "level_rig.h"
#include "test_ramps.h"

namespace {

// The static table is rebuilt from `base` on every call, so the row depends only on `base` and
// `level`.
GammaRamp RowOf(const GammaRamp& base, int level)
{
    static RampTable table;
    BuildRampTable(base, table);
    return table[level];
}

// What a driver keeping `bits` bits of each entry reads back.
GammaRamp Rounded(GammaRamp ramp, int bits)
{
    // Shifting right and back clears the low 16 - bits bits of each entry.
    for (uint16_t& v : ramp.red) v = static_cast<uint16_t>(v >> (16 - bits) << (16 - bits));
    for (uint16_t& v : ramp.green) v = static_cast<uint16_t>(v >> (16 - bits) << (16 - bits));
    for (uint16_t& v : ramp.blue) v = static_cast<uint16_t>(v >> (16 - bits) << (16 - bits));
    if (bits == 8)  // 0x7F00 reads as 0x7F7F
        for (uint16_t* v = ramp.red; v != ramp.red + 3 * 256; ++v) *v = static_cast<uint16_t>(*v | (*v >> 8));
    return ramp;
}

GammaRamp Curve(double gamma)
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(std::pow(i / 255.0, gamma) * 65535);
    return ramp;
}

TEST(KeptBase, StoredFormRoundTripsAndAnythingElseIsNothing)
{
    const KeptBase kept{ScaledIdentity(0.9), 1797120000};
    const std::vector<unsigned char> bytes = EncodeKeptBase(kept);
    const std::optional<KeptBase> back = DecodeKeptBase(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(back->ramp, kept.ramp));
    EXPECT_EQ(back->capturedAt, kept.capturedAt);

    // The flat encoding is a well-formed record whose ramp is all zero.
    std::vector<unsigned char> wrongTag = bytes, flat = EncodeKeptBase({GammaRamp{}, 5}), inverted = bytes;
    wrongTag[0] = 'X';
    // With two bytes per entry, offset 12 + 510 = 522 is red entry 255 when red entry 0 starts at
    // offset 12.
    std::swap(inverted[12], inverted[12 + 510]);  // red entry 0 above entry 255
    std::swap(inverted[13], inverted[13 + 510]);
    // These are empty, truncated, one byte short, wrong tag, flat, inverted, and filler bytes of
    // the right length; each must decode to nothing.
    const std::vector<unsigned char> kBad[] = {
        {}, {bytes.begin(), bytes.begin() + 100}, {bytes.begin(), bytes.end() - 1}, wrongTag, flat, inverted,
        std::vector<unsigned char>(bytes.size(), 0xA5)};
    for (const auto& bad : kBad) EXPECT_FALSE(DecodeKeptBase(bad)) << bad.size();
}

// ChooseBase takes the ramp read from the display and the kept base, if any. It returns the base
// to use, whether to store it, and whether the display already shows a tint.
TEST(KeptBase, TheKeptBaseStaysWhenTheDisplayShowsItOrOurRowOfIt)
{
    const GammaRamp identity = ScaledIdentity(1.0);
    const KeptBase kept{identity, 1};
    struct Case {
        const char* what;
        std::optional<GammaRamp> current;
        bool hasKept;
        std::optional<GammaRamp> base;  // nothing: the display is left alone
        bool keep, tinted;
    };
    // Ramps equal to the kept base, to its read-back at 8 or 10 bits, or to a row of it keep the
    // stored base. Any other ramp becomes a new base to store. A flat ramp falls back on the kept
    // base only when one exists.
    const Case kCases[] = {
        {"first start", identity, false, identity, true, false},
        {"the kept base itself", identity, true, identity, false, false},
        {"the kept base, 8-bit", Rounded(identity, 8), true, identity, false, false},
        {"our row 40", RowOf(identity, 40), true, identity, false, true},
        {"our row 40, 8-bit", Rounded(RowOf(identity, 40), 8), true, identity, false, true},
        {"our row 73, 10-bit", Rounded(RowOf(identity, 73), 10), true, identity, false, true},
        {"our row 100", RowOf(identity, 100), true, identity, false, true},
        {"a calibration loaded since", Curve(1.2), true, Curve(1.2), true, false},
        {"another program's tint", ScaledIdentity(0.5), true, ScaledIdentity(0.5), true, false},
        {"our row of another base", RowOf(ScaledIdentity(0.6), 40), true, RowOf(ScaledIdentity(0.6), 40), true, false},
        {"a flat ramp, kept base known", GammaRamp{}, true, identity, false, true},
        {"a flat ramp, nothing kept", GammaRamp{}, false, std::nullopt, false, false},
        {"unreadable", std::nullopt, true, std::nullopt, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // An unreadable display gives nothing even when a base is kept.
        const std::optional<BaseChoice> choice = ChooseBase(c.current, c.hasKept ? std::optional(kept) : std::nullopt);
        ASSERT_EQ(choice.has_value(), c.base.has_value());
        if (!choice) continue;
        EXPECT_TRUE(Same(choice->base, *c.base));
        EXPECT_EQ(choice->keep, c.keep);
        EXPECT_EQ(choice->tinted, c.tinted);
    }
}

struct FakeStore : BaseStore {
    std::map<std::wstring, std::vector<unsigned char>> values;
    // operator[] inserts an empty vector for a new device, so Load returns no bytes, which
    // DecodeKeptBase rejects.
    std::vector<unsigned char> Load(const std::wstring& device) override { return values[device]; }
    void Save(const std::wstring& device, const std::vector<unsigned char>& bytes) override { values[device] = bytes; }
    // The fixed clock makes capturedAt the same in every run.
    int64_t Now() override { return 1797120000; }
};

// Level 40, killed, started again: the display shows our row 40, and the
// base kept at the first start is the base again.
TEST(KeptBase, AStartAfterAForcedKillTintsAndRestoresFromTheKeptBase)
{
    FakeStore store;
    level_rig::FakePort port;
    const GammaRamp identity = ScaledIdentity(1.0);
    const std::wstring device = level_rig::Device('A');
    port.displays[device].original = port.displays[device].shown = identity;
    {
        CLevelState first(port, &store);
        first.Start({device}, 40, std::nullopt);
        // The assert below checks that 30 ticks are enough to reach row 40.
        for (int i = 0; i < 30; ++i) first.FadeTick();
        ASSERT_TRUE(Same(port.displays[device].shown, RowOf(identity, 40)));
    }  // killed: nothing restored
    // The first start has stored the base, and the scope closing without Exit leaves the display
    // on row 40.
    ASSERT_TRUE(DecodeKeptBase(store.values[device]));
    CLevelState second(port, &store);
    second.Start({device}, 40, std::nullopt);
    // The display shows row 40 of the kept base, so the kept identity is taken as the base, not
    // the row.
    EXPECT_TRUE(Same(second.Displays().front().base, identity));
    for (int i = 0; i < 30; ++i) second.FadeTick();
    EXPECT_TRUE(Same(port.displays[device].shown, RowOf(identity, 40)));
    second.Exit();
    // Exit puts back the kept base, not the tinted ramp the second start found.
    EXPECT_TRUE(Same(port.displays[device].shown, identity));

    // A calibration loaded between runs becomes the new base and is kept.
    port.displays[device].shown = Curve(1.2);
    CLevelState third(port, &store);
    third.Start({device}, 40, std::nullopt);
    third.Exit();
    EXPECT_TRUE(Same(port.displays[device].shown, Curve(1.2)));
    EXPECT_TRUE(Same(DecodeKeptBase(store.values[device])->ramp, Curve(1.2)));
}

}  // namespace
